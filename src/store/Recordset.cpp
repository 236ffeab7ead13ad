#include "store/Recordset.h"

#include "platform/AppError.h"

#include <sqlite3.h>

namespace {
// The engine's own numbers for these two misuses.
constexpr int NoCurrentRecord = 3021;
constexpr int ItemNotFound = 3265;
} // namespace

QVariant Recordset::Fields(int index) const {
    if (m_closed || Eof())
        throw AppError(NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
    const auto& row = m_rows[m_position];
    if (index < 0 || static_cast<std::size_t>(index) >= row.size())
        throw AppError(ItemNotFound, QStringLiteral("このコレクションには項目がありません。"));
    return row[static_cast<std::size_t>(index)];
}

void Recordset::MoveNext() {
    if (m_closed || Eof())
        throw AppError(NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
    ++m_position;
}

void Recordset::Close() {
    m_closed = true;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_position = 0;
}

TableRecordset::TableRecordset(Database& db, const QString& table) : m_db(db), m_table(table) {
    const QString quoted =
        QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    {
        Database::Statement info = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoted));
        int rc;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
            m_columns.push_back(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1))));
        db.check(rc);
    }
    if (m_columns.empty())
        throw AppError(3011, QStringLiteral("テーブル '%1' が保存ファイルにありません。").arg(table));
    QStringList names, parameters;
    for (const QString& c : m_columns) {
        names << QLatin1Char('"') + c + QLatin1Char('"');
        parameters << QStringLiteral("?");
    }
    m_texts.resize(m_columns.size());
    m_insert =
        db.prepare(QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                       .arg(quoted, names.join(QLatin1String(", ")), parameters.join(QLatin1String(", "))));
}

void TableRecordset::AddNew() {
    // Fields the new record is not given are written empty.
    sqlite3_reset(m_insert.get());
    sqlite3_clear_bindings(m_insert.get());
}

int TableRecordset::FieldIndex(const QString& name) const {
    // Field names are matched without regard to case, as the engine does; the
    // exact spelling is tried first since that is what callers write.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == name)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    throw AppError(ItemNotFound, QStringLiteral("このコレクションには項目がありません: %1").arg(name));
}

TableRecordset::Field TableRecordset::Fields(const QString& name) {
    return Field(*this, FieldIndex(name) + 1);
}

TableRecordset::Field TableRecordset::Fields(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_columns.size())
        throw AppError(ItemNotFound, QStringLiteral("このコレクションには項目がありません。"));
    return Field(*this, index + 1);
}

TableRecordset::Field& TableRecordset::Field::operator=(std::int64_t value) {
    m_owner.m_db.check(sqlite3_bind_int64(m_owner.m_insert.get(), m_parameter, value));
    return *this;
}

TableRecordset::Field& TableRecordset::Field::operator=(const QString& value) {
    QString& kept = m_owner.m_texts[static_cast<std::size_t>(m_parameter - 1)];
    kept = value;
    m_owner.m_db.check(sqlite3_bind_text16(m_owner.m_insert.get(), m_parameter, kept.utf16(),
                                           static_cast<int>(kept.size() * 2), SQLITE_STATIC));
    return *this;
}

void TableRecordset::Update() {
    const int rc = sqlite3_step(m_insert.get());
    sqlite3_reset(m_insert.get());
    if (rc != SQLITE_DONE)
        m_db.fail(rc);
}
