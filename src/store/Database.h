#pragma once

#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One open SQLite connection with the store's Japanese collation registered.
class Database {
public:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* st) const;
    };
    using Handle = std::unique_ptr<sqlite3, Close>;
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    enum class Mode { OpenExisting, CreateNew, ReadOnly };

    // Opens an existing store (never creating one), or creates a new file;
    // ReadOnly opens an existing file without ever writing to it.
    // Throws AppError with SQLite's result code and message.
    Database(const QString& path, Mode mode);

    void execute(const QString& sql);
    Statement prepare(const QString& sql);
    sqlite3* handle() const { return m_db.get(); }

    // Throws AppError for a failed result code, with this connection's message.
    void check(int resultCode) const;
    [[noreturn]] void fail(int resultCode) const;

private:
    Handle m_db;
};
