#pragma once

#include <QJsonArray>
#include <QString>

// The page turns a copy text into its Public or Private form with a few
// numbers per declaration instead of carrying all three forms: for each line
// that the scope rewriting changes, where the scope word goes (a word
// replaced, or inserted followed by a blank). The numbers are taken from the
// rewriting itself, so the page never decides what a header line is.
namespace ScopeEdits {

// A flat list [line, begin, end, ...]: on that line (counted from 0, lines
// ending in LF) the characters begin..end are replaced by the scope word,
// followed by a blank when begin equals end. A line that does not fit that
// shape is written out whole for each scope instead, as
// [line, -1, publicLine, privateLine] (line ends excluded). Empty when no
// line changes.
QJsonArray of(const QString& text);

} // namespace ScopeEdits
