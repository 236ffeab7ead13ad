#pragma once

#include "store/Category.h"

#include <QString>
#include <QStringList>

// The store's tables: one per category, and the members of types. The
// columns keep the widths and ranges of the original definitions (LONG
// 32-bit, SHORT 16-bit, TEXT at most 255 characters) as checks, and Name
// sorts by the Japanese collation.
namespace Schema {

inline const QString MembersTable = QStringLiteral("TypeItem");

// Every table, the categories' in their order and the members' last.
inline QStringList tableNames() {
    QStringList names;
    for (const Category::Info& category : Category::all())
        names << category.table;
    names << MembersTable;
    return names;
}

inline QString declarationTable(const QString& name) {
    return QStringLiteral("CREATE TABLE %1("
                          "ID INTEGER NOT NULL CHECK (ID BETWEEN -2147483648 AND 2147483647), "
                          "IDKid INTEGER NOT NULL CHECK (IDKid BETWEEN -32768 AND 32767), "
                          "Prefix INTEGER CHECK (Prefix BETWEEN -32768 AND 32767), "
                          "Name TEXT COLLATE japanese CHECK (length(Name) <= 255), "
                          "Define TEXT CHECK (length(Define) <= 255), "
                          "CONSTRAINT PrimaryKey PRIMARY KEY (ID, IDKid)) WITHOUT ROWID")
        .arg(name);
}

inline QStringList createStatements() {
    QStringList statements;
    for (const Category::Info& category : Category::all())
        statements << declarationTable(category.table);
    statements << QStringLiteral("CREATE TABLE %1("
                                 "ID INTEGER NOT NULL CHECK (ID BETWEEN -2147483648 AND 2147483647), "
                                 "IDParent INTEGER CHECK (IDParent BETWEEN -2147483648 AND 2147483647), "
                                 "Define TEXT CHECK (length(Define) <= 255), "
                                 "CONSTRAINT PrimaryKey PRIMARY KEY (ID)) WITHOUT ROWID")
                      .arg(MembersTable);
    return statements;
}

} // namespace Schema
