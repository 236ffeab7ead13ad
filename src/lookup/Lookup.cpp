#include "lookup/Lookup.h"

#include "lookup/ClipKey.h"
#include "lookup/NameMatcher.h"
#include "platform/AppError.h"
#include "store/ProgramStore.h"
#include "store/Query.h"

#include <limits>
#include <optional>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Item data is a 32-bit integer; a wider ID would not survive the list box.
std::int32_t toInt32(const QVariant& value) {
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (!ok)
        throw AppError(13, QStringLiteral("型が一致しません。"));
    if (n > std::numeric_limits<std::int32_t>::max() || n < std::numeric_limits<std::int32_t>::min())
        throw AppError(6, QStringLiteral("オーバーフローしました。"));
    return static_cast<std::int32_t>(n);
}

// Field 0 of every row, in row order, each followed by the separator and the
// terminator. A missing value adds nothing, as a null joined to text does.
QString readDefines(const QString& statement, const QString& before, const QString& after) {
    std::unique_ptr<Recordset> rs = gJet.GetRecordset(statement, CJet::dbOpenSnapshot);
    QString text;
    while (!rs->Eof()) {
        text += before;
        text += rs->Fields(0).toString();
        text += after;
        rs->MoveNext();
    }
    rs->Close();
    return text;
}

} // namespace

namespace Lookup {

TableNameList standardTableNames() {
    TableNameList tables;
    for (const Category::Info& category : Category::all())
        tables[static_cast<std::size_t>(category.number)] = category.table;
    return tables;
}

const QString& tableName(const TableNameList& tables, int category) {
    if (category < 0 || static_cast<std::size_t>(category) >= tables.size())
        throw AppError(9, QStringLiteral("インデックスが有効範囲にありません。"));
    return tables[static_cast<std::size_t>(category)];
}

QString listStatement(const QString& table, std::int16_t code) {
    return QStringLiteral("SELECT DISTINCT ID, Name") + QStringLiteral(" FROM ") + table +
           QStringLiteral(" WHERE Prefix = ") + QString::number(code) + QStringLiteral(" ORDER BY Name");
}

QString definitionStatement(const QString& table, std::int32_t id) {
    return QStringLiteral("SELECT Define ") + QStringLiteral(" FROM ") + table +
           QStringLiteral(" WHERE ID = ") + QString::number(id) + QStringLiteral(" ORDER BY IDKid");
}

QString membersStatement(std::int32_t id) {
    return QStringLiteral("SELECT Define ") + QStringLiteral(" FROM TypeItem") +
           QStringLiteral(" WHERE IDParent = ") + QString::number(id) + QStringLiteral(" ORDER BY ID");
}

std::vector<Declaration> ListNames(const TableNameList& tables, int category, std::int16_t code) {
    std::vector<Declaration> names;
    const QString statement = listStatement(tableName(tables, category), code);
    gJet.Connect();
    std::unique_ptr<Recordset> rs = gJet.GetRecordset(statement, CJet::dbOpenSnapshot);
    while (!rs->Eof()) {
        Declaration d;
        d.category = category;
        d.id = toInt32(rs->Fields(0));
        d.name = rs->Fields(1).toString();
        names.push_back(std::move(d));
        rs->MoveNext();
    }
    rs->Close();
    gJet.Disconnect();
    return names;
}

namespace {

QString definitionText(const TableNameList& tables, ClipKey clipKey, const TypeMembers* members) {
    const std::int32_t id = clipKey.id();
    const int category = clipKey.category();
    QString text;
    // The pieces of a split line join with nothing between them: the second
    // piece starts exactly where the first was cut, blank included.
    const QString declaration = readDefines(definitionStatement(tableName(tables, category), id), {}, {});
    if (!declaration.isEmpty())
        text += declaration + CrLf;
    if (category == Category::Types) {
        // The store keeps neither the members' tabs nor the closing line.
        const QString own =
            members ? members->value(id) : readDefines(membersStatement(id), QStringLiteral("\t"), CrLf);
        if (!own.isEmpty())
            text += own + QStringLiteral("End Type") + CrLf;
    }
    return text;
}

} // namespace

QString definitionText(const TableNameList& tables, ClipKey clipKey) {
    return definitionText(tables, clipKey, nullptr);
}

QString definitionText(const TableNameList& tables, ClipKey clipKey, const TypeMembers& members) {
    return definitionText(tables, clipKey, &members);
}

namespace {

// An ID as the per-declaration statements match it: an integer of the
// store, within 32 bits. A hand-made store may hold anything else, which
// no such statement would find.
std::optional<std::int32_t> storedId(const QVariant& value) {
    if (value.typeId() != QMetaType::LongLong)
        return std::nullopt;
    const qlonglong n = value.toLongLong();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(n);
}

} // namespace

TypeMembers allTypeMembers() {
    TypeMembers members;
    std::unique_ptr<Recordset> rs = gJet.GetRecordset(
        QStringLiteral("SELECT IDParent, Define FROM TypeItem ORDER BY ID"), CJet::dbOpenSnapshot);
    while (!rs->Eof()) {
        if (const std::optional<std::int32_t> parent = storedId(rs->Fields(0))) {
            QString& text = members[*parent];
            text += QLatin1Char('\t');
            text += rs->Fields(1).toString();
            text += CrLf;
        }
        rs->MoveNext();
    }
    rs->Close();
    return members;
}

QHash<std::int32_t, QString> allDefinitionTexts(const TableNameList& tables, int category) {
    QHash<std::int32_t, QString> texts;
    std::unique_ptr<Recordset> rs = gJet.GetRecordset(
        QStringLiteral("SELECT ID, Define FROM %1 ORDER BY ID, IDKid").arg(tableName(tables, category)),
        CJet::dbOpenSnapshot);
    while (!rs->Eof()) {
        if (const std::optional<std::int32_t> id = storedId(rs->Fields(0)))
            texts[*id] += rs->Fields(1).toString();
        rs->MoveNext();
    }
    rs->Close();
    const TypeMembers members = category == Category::Types ? allTypeMembers() : TypeMembers();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (!it->isEmpty())
            *it += CrLf;
        if (category == Category::Types) {
            const QString own = members.value(it.key());
            if (!own.isEmpty())
                *it += own + QStringLiteral("End Type") + CrLf;
        }
    }
    return texts;
}

std::vector<Declaration> findDeclarations(const TableNameList& tables, int category, const QString& name,
                                          bool ignoreCase) {
    const QString& table = tableName(tables, category);
    Database& db = gJet.Connect();
    std::vector<Declaration> found;
    {
        // The name comes from the user, so it is bound, never pasted in; the
        // comparison is exact, case and all. Without regard to case it is the
        // find window's rule (case, and the width of letters and kana), which
        // SQLite does not know: every name is read and folded here.
        Query query(db, ignoreCase ? QStringLiteral("SELECT DISTINCT ID, Name FROM %1 ORDER BY ID").arg(table)
                                   : QStringLiteral("SELECT DISTINCT ID, Name FROM %1 WHERE Name = ?1 "
                                                    "COLLATE BINARY ORDER BY ID")
                                         .arg(table));
        if (!ignoreCase)
            query.bind(1, name);
        const QString folded = ignoreCase ? NameMatcher::fold(name) : QString();
        while (query.next()) {
            const QString shown = query.isNull(1) ? name : query.text(1);
            if (ignoreCase && NameMatcher::fold(shown) != folded)
                continue;
            // Held to the list's rules: a text or a too-wide ID is refused,
            // never read as some other declaration's number.
            const QVariant id = query.isInteger(0) ? QVariant(static_cast<qlonglong>(query.integer(0)))
                                                   : QVariant(query.text(0));
            Declaration d;
            d.category = category;
            d.id = toInt32(id);
            d.name = shown;
            // The key is made here so that an ID no clip key can hold is
            // refused at once, as a pick of it would be.
            d.clipKey();
            found.push_back(std::move(d));
        }
    }
    gJet.Disconnect();
    return found;
}

} // namespace Lookup
