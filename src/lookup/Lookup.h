#pragma once

#include "lookup/ListEntry.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Reading the store for the browser: the name list of one category and
// letter, and the text of one picked declaration. Every reader goes through
// gJet, so a store that cannot be opened or queried is reported by gJet and
// ends the program.
namespace Lookup {

constexpr int Functions = 0;
constexpr int Constants = 1;
constexpr int Types = 2;

// The table of each category, indexed by the category number. The main
// window fills its own when it opens; every reader takes it from there.
using TableNameList = std::array<QString, 3>;
TableNameList standardTableNames();

// The category's table; AppError 9 (subscript out of range) for a category
// that has none.
const QString& tableName(const TableNameList& tables, int category);

// The statements, exactly as the store is asked. The two blanks before FROM
// in the last two are part of the text.
QString listStatement(const QString& table, std::int16_t code);
QString definitionStatement(const QString& table, std::int32_t id);
QString membersStatement(std::int32_t id);

// The declarations of the table whose Prefix is code (the character code of
// the upper-cased initial, 65 to 90 for A to Z): text Name, item data ID, in
// the order the store returns them, a split declaration once. Opens the
// store and closes it again; traps nothing of its own.
std::vector<ListEntry> ListNames(const QString& table, std::int16_t code);

// What the copy text holds for one clip key: the declaration's pieces joined
// and CR LF; for a type also each member as tab, text, CR LF and then
// "End Type" CR LF when it has members. Empty when the declaration is gone.
// Needs the connection held (gJet.Connect) and leaves it held.
QString definitionText(const TableNameList& tables, std::int32_t clipKey);

// The members of every type as definitionText writes them (tab, text, CR LF
// each), by the type's ID, read in one pass: a copy that brings many types
// asks the store once for their members instead of once per type. Needs the
// connection held.
using TypeMembers = QHash<std::int32_t, QString>;
TypeMembers allTypeMembers();
// definitionText with a type's members taken from members.
QString definitionText(const TableNameList& tables, std::int32_t clipKey, const TypeMembers& members);
// definitionText of every declaration of the category, by ID, read in one
// pass. Needs the connection held.
QHash<std::int32_t, QString> allDefinitionTexts(const TableNameList& tables, int category);

// Every declaration of the category whose Name is exactly name (or, with
// ignoreCase, equal by the find window's rule: without regard to case and
// to the width of letters and kana), as clip entries (text the
// stored name, item data the clip key) in ID order. Opens the store and
// closes it again. Throws AppError when the query fails.
std::vector<ListEntry> findDeclarations(const TableNameList& tables, int category, const QString& name,
                                        bool ignoreCase = false);

} // namespace Lookup
