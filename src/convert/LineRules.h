#pragma once

#include "store/Category.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// How one line of a declaration file is read: cleaned, classified, named and
// cut into the pieces that fit the store's 255-character fields.
namespace LineRules {

// A declaration's line class is its category's number, so that the
// conversion files it under the category's table; a type's members come
// after the categories.
enum LineClass : std::int16_t {
    Function = Category::Functions,
    Constant = Category::Constants,
    TypeHeader = Category::Types,
    TypeMember = Category::Count,
    Other
};
// The classes that are stored, each in a table of its own.
constexpr std::size_t LineClasses = TypeMember + 1;

constexpr int PieceLength = 255;

// Drops the comment (from the first apostrophe on, even inside quotes), then
// blanks at both ends (tabs are not blanks), then one leading tab. Nothing
// when the line is empty before the tab is removed.
std::optional<QString> clean(const QString& raw);

// The line's class; a type header opens a block and "End Type" closes it.
LineClass ClassifyLine(const QString& line, bool& inType);

// The declared name by the cutting rule: the word after "Function " or "Sub "
// (up to and including the next blank, then trimmed), after "Public Const ",
// or everything after "Type ". Empty for members.
QString ExtractName(const QString& line, LineClass lineClass);

// When the cutting rule gives nothing for a function or a constant (no blank
// after the name, as in "Public Const X=1"), the Basic identifier that stands
// right after the keyword. Empty when there is none.
QString identifierAfterKeyword(const QString& line, LineClass lineClass);

// True when a name begins as a Basic identifier can: with a letter or a
// digit (the letter buttons list names that begin with a digit under their
// own button, as every store so far has them), or an underscore with more
// of the identifier after it. What the cutting rule takes with the name
// ("Bar(ByVal", "Z=", a type's second word) stays part of it, as in every
// store so far; a name that begins otherwise ("=", an invisible mark) is
// none.
bool startsWithIdentifier(QStringView name);

// The code page 932 code of the upper-cased first character of a name.
std::int16_t prefix(const QString& name);

// Number of characters (code points) in a text.
qsizetype characterCount(const QString& text);

// The line cut into pieces of 255 characters, exactly as cut, the last one
// shorter. A character outside the Basic Multilingual Plane is never split.
std::vector<QString> pieces(const QString& line);
// The same into a vector the caller keeps, so that a run over many lines
// does not allocate one per line.
void pieces(const QString& line, std::vector<QString>& out);

} // namespace LineRules
