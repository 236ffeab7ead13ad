#pragma once

#include "lookup/Declaration.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// "With the types and constants it uses": a copy that compiles on its own
// needs the types its declarations name, the constants that the values of
// its constants and the array bounds of its types name, and what those name
// in turn, each before its users.
namespace TypeDependencies {

// The type names written after As in a copy text (parameters, return type,
// members), in order of appearance, each once (compared without regard to
// case). Words inside string literals and comments do not count.
QStringList namedTypes(const QString& text);

// The names that a copy text uses as constants: those in a constant's value
// and in a member's array bounds ("a(1 To N) As Byte", "s As String * N"),
// in order of appearance, each once (compared without regard to case). The
// names a line declares itself, operators, literals, strings, comments and
// directive lines do not count.
QStringList namedConstants(const QString& text);

// The copy text of a type by its name (without regard to case), or nothing
// for a name that is not a type of the store.
using TypeText = std::function<std::optional<QString>(const QString& name)>;
// The same for constants: the copy texts of every declaration of the name,
// in store order, or nothing.
using ConstantText = TypeText;

// The copy text of the picks with what they use: first every type and
// constant that the picks name, recursively, each once and each before the
// declarations that use it (as far as a cycle allows); then the picks in
// their order, a picked type or constant that is already written left out.
// Names that typeText and constantText do not know are left as they are.
// A constant text already written (a line that declares several constants)
// is written once.
// The web page walks the same way (its composer.js), on references the
// writer resolved; the page test holds the two to the same copies.
QString compose(const std::vector<Declaration>& picks, const TypeText& typeText,
                const ConstantText& constantText = nullptr);

} // namespace TypeDependencies
