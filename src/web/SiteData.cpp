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
    for (const Category::Info& info : Category::all()) {
        std::vector<Entry>& list = categories[static_cast<std::size_t>(info.number)];
        const std::vector<Declaration>& entries = matcher.entries(info.number);
        list.reserve(entries.size());
        for (const Declaration& entry : entries) {
            Entry d;
            d.declaration = entry;
            d.declaration.text = info.number == Category::Types
                                     ? Lookup::definitionText(tables, entry.clipKey(), members)
                                     : Lookup::definitionText(tables, entry.clipKey());
            d.foldedName = matcher.foldedName(entry);
            d.foldedText = matcher.foldedText(entry);
            for (const NameMatcher::Alias& alias : matcher.aliases(entry)) {
                d.aliases << alias.name;
                d.foldedAliases << alias.folded;
            }
            list.push_back(std::move(d));
        }
    }
    gJet.Disconnect();

    // A name used as a type stands for the store's first declaration of it
    // (lowest ID), as in the window's copy; a name used as a constant for
    // every declaration of it, in store order.
    std::array<QHash<QString, std::vector<int>>, Category::Count> byName;
    for (int c : {Category::Constants, Category::Types}) {
        const std::vector<Entry>& list = categories[static_cast<std::size_t>(c)];
        for (std::size_t i = 0; i < list.size(); ++i)
            byName[static_cast<std::size_t>(c)][list[i].declaration.name.toCaseFolded()].push_back(
                static_cast<int>(i));
        for (std::vector<int>& members : byName[static_cast<std::size_t>(c)])
            std::sort(members.begin(), members.end(), [&list](int a, int b) {
                return list[std::size_t(a)].declaration.id < list[std::size_t(b)].declaration.id;
            });
    }
    const auto usesOf = [&byName](const QString& text) {
        std::vector<Reference> uses;
        for (const QString& name : TypeDependencies::namedTypes(text))
            if (const auto it = byName[Category::Types].constFind(name.toCaseFolded());
                it != byName[Category::Types].cend())
                uses.push_back({Category::Types, it->front()});
        for (const QString& name : TypeDependencies::namedConstants(text))
            if (const auto it = byName[Category::Constants].constFind(name.toCaseFolded());
                it != byName[Category::Constants].cend())
                uses.push_back({Category::Constants, it->front()});
        return uses;
    };
    for (std::size_t c = 0; c < categories.size(); ++c) {
        std::vector<Entry>& list = categories[c];
        for (std::size_t i = 0; i < list.size(); ++i) {
            Entry& d = list[i];
            const QString folded = d.declaration.name.toCaseFolded();
            d.sameAs = byName[c].contains(folded) ? byName[c].value(folded).front() : static_cast<int>(i);
            d.uses = usesOf(d.declaration.text);
        }
    }
    std::vector<Entry>& constants = categories[Category::Constants];
    for (const std::vector<int>& members : byName[Category::Constants]) {
        if (members.size() < 2)
            continue;
        QString text;
        for (int m : members)
            text += constants[static_cast<std::size_t>(m)].declaration.text;
        Entry& first = constants[static_cast<std::size_t>(members.front())];
        first.group = members;
        first.groupUses = usesOf(text);
    }
    return categories;
}

} // namespace SiteData
