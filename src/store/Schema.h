#pragma once

#include <QString>
#include <QStringList>

// The store's four tables. The columns keep the widths and ranges of the
// original definitions (LONG 32-bit, SHORT 16-bit, TEXT at most 255
// characters) as checks, and Name sorts by the Japanese collation.
namespace Schema {

inline QStringList tableNames() {
    return {QStringLiteral("Api"), QStringLiteral("Const"), QStringLiteral("Type"),
            QStringLiteral("TypeItem")};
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
    return {declarationTable(QStringLiteral("Api")), declarationTable(QStringLiteral("Const")),
            declarationTable(QStringLiteral("Type")),
            QStringLiteral("CREATE TABLE TypeItem("
                           "ID INTEGER NOT NULL CHECK (ID BETWEEN -2147483648 AND 2147483647), "
                           "IDParent INTEGER CHECK (IDParent BETWEEN -2147483648 AND 2147483647), "
                           "Define TEXT CHECK (length(Define) <= 255), "
                           "CONSTRAINT PrimaryKey PRIMARY KEY (ID)) WITHOUT ROWID")};
}

} // namespace Schema
