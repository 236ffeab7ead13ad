#include "find/TipWrap.h"

#include <QStringList>

namespace TipWrap {
namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString leadingBlanks(const QString& line) {
    int n = 0;
    while (n < line.size() && isBlank(line[n]))
        ++n;
    return line.left(n);
}

QString chopBlanks(QString s) {
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

QString dropLeadingBlanks(const QString& s) {
    return s.mid(leadingBlanks(s).size());
}

// How many characters of rest go on a line that starts with lead: up to the
// last break that fits, or as many characters as fit when none does (at
// least one, so that every step makes way).
int cutAt(const QString& lead, const QString& rest, int width, const Measure& measure) {
    int cut = -1;
    for (int i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (!isBlank(c) && c != QLatin1Char(','))
            continue;
        const QString part = chopBlanks(rest.left(i + 1));
        if (dropLeadingBlanks(part).isEmpty())
            continue; // the line's own indentation is no place to break
        if (measure(lead + part) > width)
            break;
        cut = i + 1;
    }
    if (cut > 0)
        return cut;
    int n = 1;
    while (n < rest.size() && measure(lead + rest.left(n + 1)) <= width)
        ++n;
    return n;
}

} // namespace

QString wrap(const QString& text, int width, const Measure& measure) {
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString continuation = leadingBlanks(line) + Indent;
        QString lead;
        QString rest = line;
        while (!rest.isEmpty() && measure(lead + rest) > width) {
            const int cut = cutAt(lead, rest, width, measure);
            out << lead + chopBlanks(rest.left(cut));
            rest = dropLeadingBlanks(rest.mid(cut));
            lead = continuation;
        }
        if (!rest.isEmpty() || lead.isEmpty())
            out << lead + rest;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace TipWrap
