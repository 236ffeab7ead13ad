/*
 * Escapes control characters and direction marks in text bound for a terminal, and reports whether
 * stdout is a terminal. escapeControls keeps only line ends and, on request, one tab at the start
 * of a line.
 */
#include "cli/TerminalText.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Covers C0 controls, DEL, C1 controls, and the Unicode direction marks and overrides.
bool isControl(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    // Marks and overrides that reorder what follows them on the screen.
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

namespace TerminalText {

QString escapeControls(const QString& text, bool keepLeadingTab) {
    QString out;
    out.reserve(text.size());
    // True at the start of the text and after every CR or LF. The first other character clears it,
    // so only a line's first character can be a kept tab.
    bool lineStart = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n') {
            out += c;
            lineStart = true;
            continue;
        }
        // Each UTF-16 unit is tested on its own, and surrogates are never treated as controls.
        const bool keep = !isControl(u) || (keepLeadingTab && lineStart && u == u'\t');
        lineStart = false;
        if (keep)
            out += c;
        else
            out += (u < 0x100 ? QStringLiteral("\\x") : QStringLiteral("\\u")) +
                   QString::number(u, 16).toUpper().rightJustified(u < 0x100 ? 2 : 4, QLatin1Char('0'));
    }
    return out;
}

bool stdoutIsTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

} // namespace TerminalText
