#pragma once

#include "lookup/ClipKey.h"
#include "lookup/Declaration.h"
#include "store/Category.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Reading declarations out of the store for every front end: the name list
// of one category and letter, the text of one declaration, and the
// declarations of a name. Every reader goes through gJet, so a store that
// cannot be opened or queried is reported by gJet and ends the program.
namespace Lookup {

// The table of each category, indexed by the category number. A form that
// reads the store holds its own copy (the main window's TableNames); the
// command line and the web page take the standard one.
using TableNameList = std::array<QString, Category::Count>;
TableNameList standardTableNames();

// The category's table; AppError 9 (subscript out of range) for a category
// that has none.
const QString& tableName(const TableNameList& tables, int category);

// The statements, exactly as the store is asked. The two blanks before FROM
// in the last two are part of the text.
QString listStatement(const QString& table, std::int16_t code);
QString definitionStatement(const QString& table, std::int32_t id);
QString membersStatement(std::int32_t id);

// The declarations of the category whose Prefix is code (the character code
// of the upper-cased initial, 65 to 90 for A to Z): name and ID, no text, in
// the order the store returns them, a split declaration once. Opens the
// store and closes it again; traps nothing of its own.
std::vector<Declaration> ListNames(const TableNameList& tables, int category, std::int16_t code);

// What the copy text holds for one clip key: the declaration's pieces joined
// and CR LF; for a type also each member as tab, text, CR LF and then
// "End Type" CR LF when it has members. Empty when the declaration is gone.
// Needs the connection held (gJet.Connect) and leaves it held.
QString definitionText(const TableNameList& tables, ClipKey clipKey);

// The members of every type as definitionText writes them (tab, text, CR LF
// each), by the type's ID, read in one pass: a copy that brings many types
// asks the store once for their members instead of once per type. Needs the
// connection held.
using TypeMembers = QHash<std::int32_t, QString>;
TypeMembers allTypeMembers();
// definitionText with a type's members taken from members.
QString definitionText(const TableNameList& tables, ClipKey clipKey, const TypeMembers& members);
// definitionText of every declaration of the category, by ID, read in one
// pass. Needs the connection held.
QHash<std::int32_t, QString> allDefinitionTexts(const TableNameList& tables, int category);

// Every declaration of the category whose Name is exactly name (or, with
// ignoreCase, equal by the find window's rule: without regard to case and
// to the width of letters and kana), name and ID, in ID order. Opens the
// store and closes it again. Throws AppError when the query fails.
std::vector<Declaration> findDeclarations(const TableNameList& tables, int category, const QString& name,
                                          bool ignoreCase = false);

} // namespace Lookup
