#pragma once

#include "store/Database.h"

#include <QString>

#include <cstdint>

// A statement read row by row, for the readers that go through a table once
// and keep only what they need; values from outside are bound, never pasted
// into the text. Every failure of the engine is thrown as an AppError.
class Query {
public:
    Query(Database& db, const QString& sql);

    Query& bind(int parameter, const QString& value);

    // Moves to the next row; false once the rows are done.
    bool next();

    bool isNull(int column) const;
    bool isInteger(int column) const;
    std::int64_t integer(int column) const;
    // A null value reads as a null string.
    QString text(int column) const;

private:
    Database& m_db;
    Database::Statement m_statement;
};
