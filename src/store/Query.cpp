#include "store/Query.h"

#include <sqlite3.h>

Query::Query(Database& db, const QString& sql) : m_db(db), m_statement(db.prepare(sql)) {}

Query& Query::bind(int parameter, const QString& value) {
    // The engine takes its own copy, so the value need not outlive the call.
    m_db.check(sqlite3_bind_text16(m_statement.get(), parameter, value.utf16(),
                                   static_cast<int>(value.size() * 2), SQLITE_TRANSIENT));
    return *this;
}

bool Query::next() {
    const int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW)
        return true;
    m_db.check(rc);
    return false;
}

bool Query::isNull(int column) const {
    return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL;
}

bool Query::isInteger(int column) const {
    return sqlite3_column_type(m_statement.get(), column) == SQLITE_INTEGER;
}

std::int64_t Query::integer(int column) const {
    return sqlite3_column_int64(m_statement.get(), column);
}

QString Query::text(int column) const {
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(m_statement.get(), column));
    return text ? QString::fromUtf16(text, sqlite3_column_bytes16(m_statement.get(), column) / 2) : QString();
}
