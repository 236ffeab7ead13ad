#pragma once

#include <QStringList>
#include <QStringView>

// The names a function is exported under when its declaration calls it
// something else: the `Alias "..."` of each Declare line of its text. A
// grouped declaration holds a line for each branch of its #If, and the
// branches may name different exports (the 32-bit and the 64-bit one).
namespace ExportedNames {

// Every alias of the text in the order written, each once (without regard
// to case); none for a text without Declare lines. Comments are no
// declarations: an Alias in one counts for nothing.
QStringList of(QStringView text);

} // namespace ExportedNames
