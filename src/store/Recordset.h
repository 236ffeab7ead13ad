#pragma once

#include "store/Database.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

// A read-only snapshot: the statement's rows, read in full when it opens, so
// that every failure of the engine shows up while the query runs rather than
// halfway through the reader's loop.
class Recordset {
public:
    explicit Recordset(std::vector<std::vector<QVariant>> rows) : m_rows(std::move(rows)) {}

    // True when the current position is past the last row.
    bool Eof() const { return m_position >= m_rows.size(); }
    // The current row's field by position; throws AppError past the end.
    QVariant Fields(int index) const;
    void MoveNext();
    void Close();

private:
    std::vector<std::vector<QVariant>> m_rows;
    std::size_t m_position = 0;
    bool m_closed = false;
};

// A table opened for appending records one at a time.
class TableRecordset {
public:
    TableRecordset(Database& db, const QString& table);

    class Field {
    public:
        Field& operator=(std::int64_t value);
        Field& operator=(const QString& value);

    private:
        friend class TableRecordset;
        Field(TableRecordset& owner, int parameter) : m_owner(owner), m_parameter(parameter) {}
        TableRecordset& m_owner;
        int m_parameter;
    };

    // Starts a new record with every field empty.
    void AddNew();
    // The field of the new record, by its column name; throws AppError for a
    // name the table does not have.
    Field Fields(const QString& name);
    // The same by the field's position, counting from 0: what a caller that
    // writes many records uses after looking the position up once.
    Field Fields(int index);
    int FieldIndex(const QString& name) const;
    // Writes the new record.
    void Update();
    const QString& tableName() const { return m_table; }

private:
    Database& m_db;
    QString m_table;
    std::vector<QString> m_columns;
    // Texts of the new record, kept alive until it is written so SQLite can
    // read them in place.
    std::vector<QString> m_texts;
    Database::Statement m_insert;
};
