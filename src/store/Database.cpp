#include "store/Database.h"

#include "platform/AppError.h"
#include "store/JapaneseCollation.h"

#include <sqlite3.h>

namespace {
constexpr int BusyTimeoutMs = 3000;
} // namespace

void Database::Close::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void Database::Finalize::operator()(sqlite3_stmt* st) const {
    sqlite3_finalize(st);
}

Database::Database(const QString& path, Mode mode) {
    int flags = mode == Mode::CreateNew  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                : mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                         : SQLITE_OPEN_READWRITE;
    // One thread uses a connection at a time: no locking inside SQLite.
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    m_db.reset(raw);
    if (rc != SQLITE_OK) {
        const QString message =
            raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw AppError(rc, message + QStringLiteral(": ") + path);
    }
    sqlite3_extended_result_codes(raw, 1);
    // Another program may hold the store a moment (an older build writing
    // it in place, a tool reading it): wait for it rather than fail at once.
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    JapaneseCollation::registerOn(raw);
}

void Database::execute(const QString& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db.get(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        throw AppError(rc, text);
    }
}

Database::Statement Database::prepare(const QString& sql) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(m_db.get(), utf8.constData(), static_cast<int>(utf8.size()), &raw, nullptr);
    Statement st(raw);
    check(rc);
    return st;
}

void Database::check(int resultCode) const {
    if (resultCode != SQLITE_OK && resultCode != SQLITE_ROW && resultCode != SQLITE_DONE)
        fail(resultCode);
}

void Database::fail(int resultCode) const {
    throw AppError(resultCode, QString::fromUtf8(sqlite3_errmsg(m_db.get())));
}
