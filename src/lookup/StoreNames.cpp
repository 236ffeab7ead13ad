#include "lookup/StoreNames.h"

#include "lookup/ExportedNames.h"
#include "store/Database.h"
#include "store/ProgramStore.h"
#include "store/Query.h"

#include <unordered_map>

namespace {

// The members of every type, one a line, by the type's ID.
std::unordered_map<std::int64_t, QString> typeMembers(Database& db) {
    std::unordered_map<std::int64_t, QString> members;
    Query query(db, QStringLiteral("SELECT IDParent, Define FROM TypeItem ORDER BY ID"));
    while (query.next()) {
        QString& text = members[query.integer(0)];
        text += QLatin1Char('\n');
        text += query.text(1);
    }
    return members;
}

} // namespace

namespace StoreNames {

NameMatcher load(const Lookup::TableNameList& tables) {
    NameMatcher matcher = load(gJet.Connect(), tables, &CJet::Hold::betweenSteps);
    gJet.Disconnect();
    return matcher;
}

NameMatcher loadFile(const QString& path, const Lookup::TableNameList& tables,
                     const std::function<void()>& betweenSteps) {
    Database db(path, Database::Mode::ReadOnly);
    db.execute(QStringLiteral("BEGIN"));
    NameMatcher matcher = load(db, tables, betweenSteps);
    db.execute(QStringLiteral("COMMIT"));
    return matcher;
}

NameMatcher load(Database& db, const Lookup::TableNameList& tables,
                 const std::function<void()>& betweenSteps) {
    NameMatcher matcher;
    const std::unordered_map<std::int64_t, QString> members = typeMembers(db);
    if (betweenSteps)
        betweenSteps();
    for (const Category::Info& info : Category::all()) {
        const int category = info.number;
        // The name list sorts by Name alone (the store's Japanese collation);
        // the ID only keeps the pieces of one declaration together and a
        // name declared twice in a fixed order.
        Query query(db, QStringLiteral("SELECT ID, Name, Define FROM %1 ORDER BY Name, ID, IDKid")
                            .arg(Lookup::tableName(tables, category)));
        std::int64_t id = 0;
        QString name;
        QString text;
        bool pending = false;
        const auto flush = [&] {
            if (!pending)
                return;
            if (category == Category::Types)
                if (const auto it = members.find(id); it != members.end())
                    text += it->second;
            // A function is also found by the names it is exported under.
            matcher.add(category, static_cast<std::int32_t>(id), name, text,
                        category == Category::Functions ? ExportedNames::of(text) : QStringList());
        };
        while (query.next()) {
            const std::int64_t rowId = query.integer(0);
            if (!pending || rowId != id) {
                flush();
                id = rowId;
                name = query.text(1);
                text.clear();
                pending = true;
            }
            // The pieces of a long line join with nothing between them, as in
            // the copy, so a word cut at the piece boundary is found whole.
            text += query.text(2);
        }
        flush();
    }
    return matcher;
}

} // namespace StoreNames
