#pragma once

#include <QString>

// Names and declarations come from a file anyone may have written; on a
// terminal, control characters in them (ESC sequences, a bare CR, the
// bidirectional overrides) would drive the terminal instead of being read.
namespace TerminalText {

// Shows every control character of the text as \xHH or \uHHHH, except the
// line ends (every CR and LF of our output is one we wrote: a name or text
// never holds one) and, with keepLeadingTab, one tab at a line's start (a
// type member's).
QString escapeControls(const QString& text, bool keepLeadingTab);

// True when standard output is a terminal.
bool stdoutIsTerminal();

} // namespace TerminalText
