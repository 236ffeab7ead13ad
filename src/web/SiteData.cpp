#include "web/SiteData.h"

#include "store/ProgramStore.h"
#include "lookup/ClipKey.h"
#include "lookup/TypeDependencies.h"
#include "lookup/StoreNames.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace SiteData {

Categories read(const Lookup::TableNameList& tables) {
    const NameMatcher matcher = StoreNames::load(tables);
    Categories categories;
    gJet.Connect();
    // Read in one pass: one query per type would read every member of the
    // store once for each type.
    const Lookup::TypeMembers members = Lookup::allTypeMembers();
    for (int category = Lookup::Functions; category <= Lookup::Types; ++category) {
        std::vector<Declaration>& list = categories[static_cast<std::size_t>(category)];
        const std::vector<NameMatcher::Entry>& entries = matcher.entries(category);
        list.reserve(entries.size());
        for (const NameMatcher::Entry& entry : entries) {
            Declaration d;
            d.id = entry.id;
            d.name = entry.name;
            d.foldedName = matcher.foldedName(entry);
            d.foldedText = matcher.foldedText(entry);
            const std::int32_t key = ClipKey::make(entry.id, category);
            d.text = category == Lookup::Types ? Lookup::definitionText(tables, key, members)
                                               : Lookup::definitionText(tables, key);
            list.push_back(std::move(d));
        }
    }
    gJet.Disconnect();

    // A name used as a type stands for the store's first declaration of it
    // (lowest ID), as in the window's copy; a name used as a constant for
    // every declaration of it, in store order.
    std::array<QHash<QString, std::vector<int>>, 3> byName;
    for (int c : {Lookup::Constants, Lookup::Types}) {
        const std::vector<Declaration>& list = categories[static_cast<std::size_t>(c)];
        for (std::size_t i = 0; i < list.size(); ++i)
            byName[static_cast<std::size_t>(c)][list[i].name.toCaseFolded()].push_back(static_cast<int>(i));
        for (std::vector<int>& members : byName[static_cast<std::size_t>(c)])
            std::sort(members.begin(), members.end(),
                      [&list](int a, int b) { return list[std::size_t(a)].id < list[std::size_t(b)].id; });
    }
    const auto usesOf = [&byName](const QString& text) {
        std::vector<Reference> uses;
        for (const QString& name : TypeDependencies::namedTypes(text))
            if (const auto it = byName[Lookup::Types].constFind(name.toCaseFolded());
                it != byName[Lookup::Types].cend())
                uses.push_back({Lookup::Types, it->front()});
        for (const QString& name : TypeDependencies::namedConstants(text))
            if (const auto it = byName[Lookup::Constants].constFind(name.toCaseFolded());
                it != byName[Lookup::Constants].cend())
                uses.push_back({Lookup::Constants, it->front()});
        return uses;
    };
    for (std::size_t c = 0; c < categories.size(); ++c) {
        std::vector<Declaration>& list = categories[c];
        for (std::size_t i = 0; i < list.size(); ++i) {
            Declaration& d = list[i];
            d.sameAs =
                c == Lookup::Functions ? static_cast<int>(i) : byName[c].value(d.name.toCaseFolded()).front();
            d.uses = usesOf(d.text);
        }
    }
    std::vector<Declaration>& constants = categories[Lookup::Constants];
    for (const std::vector<int>& members : byName[Lookup::Constants]) {
        if (members.size() < 2)
            continue;
        QString text;
        for (int m : members)
            text += constants[static_cast<std::size_t>(m)].text;
        Declaration& first = constants[static_cast<std::size_t>(members.front())];
        first.group = members;
        first.groupUses = usesOf(text);
    }
    return categories;
}

} // namespace SiteData
