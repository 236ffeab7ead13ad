#include "web/SiteData.h"

#include "store/ProgramStore.h"
#include "lookup/ClipKey.h"
#include "lookup/TypeDependencies.h"
#include "lookup/StoreNames.h"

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
    for (std::size_t i = 0; i < types.size(); ++i) {
        const QString key = types[i].name.toCaseFolded();
        const auto it = typeByName.find(key);
        if (it == typeByName.end() || types[static_cast<std::size_t>(*it)].id > types[i].id)
            typeByName.insert(key, static_cast<int>(i));
    }
    for (std::size_t c = 0; c < categories.size(); ++c) {
        std::vector<Declaration>& list = categories[c];
        for (std::size_t i = 0; i < list.size(); ++i) {
            Declaration& d = list[i];
            d.sameAs = c == Lookup::Types ? typeByName.value(d.name.toCaseFolded()) : static_cast<int>(i);
            // A constant's copy brings nothing with it.
            if (c == Lookup::Constants)
                continue;
            for (const QString& name : TypeDependencies::namedTypes(d.text))
                if (const auto it = typeByName.find(name.toCaseFolded()); it != typeByName.end())
                    d.uses.push_back({Lookup::Types, *it});
        }
    }
    return categories;
}

} // namespace SiteData
