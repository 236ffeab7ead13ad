#pragma once

#include "convert/LineRules.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// How one line is read when the user asks for all the forms that Basic
// allows: keywords in any case and only as whole words, a scope word before
// them, "Const" without "Public", "Declare PtrSafe", names taken as the
// identifier they are, comments that respect string literals, and the
// conditional-compilation directives and procedure bodies around them.
namespace AllFormsRules {

using LineRules::LineClass;

// Where the comment starts (the first apostrophe outside a string literal),
// or the line's length when it has none.
qsizetype commentStart(QStringView raw);

// Drops the comment (from the first apostrophe outside a string literal),
// then blanks at both ends (tabs are not blanks), then one leading tab.
// Nothing when the line is empty before the tab is removed.
std::optional<QString> clean(const QString& raw);

struct Recognised {
    LineClass lineClass = LineRules::Other;
    QString name; // empty when the keyword stands without a name after it
    // A "Const" line may declare several constants, separated by commas: the
    // names after the first, each empty where no name can be read.
    QStringList more;
    // For such a line, each constant's own statement, the first one's
    // included: the words before the first name (scope and "Const") and
    // that constant's "name = value", so that each compiles on its own.
    QStringList texts;
};

// Outside type blocks and procedure bodies: a declaration, constant or type
// header and its name, or Other.
Recognised recognise(QStringView line);

enum class Directive { None, If, ElseIf, Else, EndIf };
// Blanks and tabs before the "#" do not matter.
Directive directive(QStringView line);

// The first line of a procedure that has a body (a Sub, Function or Property
// that is not declared from a library), and the line that ends the body.
bool startsProcedure(QStringView line);
bool endsProcedure(QStringView line);
// True when a statement of the line ends a procedure: the line itself, or
// one after a ":" ("Sub S(): End Sub"). The header's own first statement
// does not count when fromSecond is set.
bool endsProcedureOnLine(QStringView line, bool fromSecond = false);
// A line that cannot stand inside a procedure body: a library declaration,
// a type, another procedure header, anything with a scope word. A body
// still open when one appears was never ended.
bool endsUnendedProcedure(QStringView line);

bool endsType(QStringView line);

} // namespace AllFormsRules
