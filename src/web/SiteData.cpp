#include "web/SiteData.h"

#include "app/Globals.h"
#include "browser/ClipKey.h"
#include "copytext/TypeDependencies.h"
#include "find/StoreNames.h"

#include <QHash>

namespace SiteData {

Categories read(const Lookup::TableNameList& tables) {
    const NameMatcher matcher = StoreNames::load(tables);
    Categories categories;
    gJet.Connect();
    for (int category = Lookup::Functions; category <= Lookup::Types; ++category) {
        std::vector<Declaration>& list = categories[static_cast<std::size_t>(category)];
        const std::vector<NameMatcher::Entry>& entries = matcher.entries(category);
        list.reserve(entries.size());
        for (const NameMatcher::Entry& entry : entries) {
            Declaration d;
            d.id = entry.id;
            d.name = entry.name;
            d.foldedName = entry.foldedName;
            d.foldedText = entry.foldedText;
            d.text = Lookup::definitionText(tables, ClipKey::make(entry.id, category));
            list.push_back(std::move(d));
        }
    }
    gJet.Disconnect();

    // A name used as a type stands for the store's first declaration of it
    // (lowest ID), as in the window's copy.
    std::vector<Declaration>& types = categories[Lookup::Types];
    QHash<QString, int> typeByName;
    for (int i = 0; i < static_cast<int>(types.size()); ++i) {
        const QString key = types[static_cast<std::size_t>(i)].name.toCaseFolded();
        const auto it = typeByName.find(key);
        if (it == typeByName.end() ||
            types[static_cast<std::size_t>(*it)].id > types[static_cast<std::size_t>(i)].id)
            typeByName.insert(key, i);
    }
    for (int i = 0; i < static_cast<int>(types.size()); ++i)
        types[static_cast<std::size_t>(i)].sameAs =
            typeByName.value(types[static_cast<std::size_t>(i)].name.toCaseFolded());
    for (int category : {Lookup::Functions, Lookup::Types}) {
        for (Declaration& d : categories[static_cast<std::size_t>(category)]) {
            for (const QString& name : TypeDependencies::namedTypes(d.text)) {
                const auto it = typeByName.find(name.toCaseFolded());
                if (it != typeByName.end())
                    d.uses.push_back({Lookup::Types, *it});
            }
        }
    }
    for (int category : {Lookup::Functions, Lookup::Constants}) {
        auto& list = categories[static_cast<std::size_t>(category)];
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            list[static_cast<std::size_t>(i)].sameAs = i;
    }
    return categories;
}

} // namespace SiteData
