#include "find/StoreNames.h"

#include "app/Globals.h"
#include "store/Database.h"

#include <sqlite3.h>

#include <unordered_map>

namespace {

QString columnText(sqlite3_stmt* st, int column) {
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(st, column));
    return text ? QString::fromUtf16(text, sqlite3_column_bytes16(st, column) / 2) : QString();
}

// The members of every type, one a line, by the type's ID.
std::unordered_map<std::int64_t, QString> typeMembers(Database& db) {
    std::unordered_map<std::int64_t, QString> members;
    Database::Statement st = db.prepare(QStringLiteral("SELECT IDParent, Define FROM TypeItem ORDER BY ID"));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        QString& text = members[sqlite3_column_int64(st.get(), 0)];
        text += QLatin1Char('\n');
        text += columnText(st.get(), 1);
    }
    db.check(rc);
    return members;
}

} // namespace

namespace StoreNames {

NameMatcher load(const Lookup::TableNameList& tables) {
    NameMatcher matcher;
    Database& db = gJet.Connect();
    const std::unordered_map<std::int64_t, QString> members = typeMembers(db);
    CJet::Hold::betweenSteps();
    for (int category = Lookup::Functions; category <= Lookup::Types; ++category) {
        // The name list sorts by Name alone (the store's Japanese collation);
        // the ID only keeps the pieces of one declaration together and a
        // name declared twice in a fixed order.
        Database::Statement st =
            db.prepare(QStringLiteral("SELECT ID, Name, Define FROM %1 ORDER BY Name, ID, IDKid")
                           .arg(Lookup::tableName(tables, category)));
        std::int64_t id = 0;
        QString name;
        QString text;
        bool pending = false;
        const auto flush = [&] {
            if (!pending)
                return;
            if (category == Lookup::Types)
                if (const auto it = members.find(id); it != members.end())
                    text += it->second;
            matcher.add(category, static_cast<std::int32_t>(id), name, text);
        };
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const std::int64_t rowId = sqlite3_column_int64(st.get(), 0);
            if (!pending || rowId != id) {
                flush();
                id = rowId;
                name = columnText(st.get(), 1);
                text.clear();
                pending = true;
            }
            // The pieces of a long line join with nothing between them, as in
            // the copy, so a word cut at the piece boundary is found whole.
            text += columnText(st.get(), 2);
        }
        db.check(rc);
        flush();
    }
    gJet.Disconnect();
    return matcher;
}

QString categoryWord(int category) {
    static const QString words[] = {QStringLiteral("functions"), QStringLiteral("constants"),
                                    QStringLiteral("types")};
    return category >= 0 && category < 3 ? words[category] : QString();
}

} // namespace StoreNames
