#include "web/ScopeEdits.h"

#include "lookup/ScopeRewrite.h"

#include <QStringList>

namespace {

// The text's lines, each with its LF (the last one perhaps without).
QStringList linesOf(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype stop = text.indexOf(QLatin1Char('\n'), start);
        stop = stop < 0 ? text.size() : stop + 1;
        lines << text.mid(start, stop - start);
        start = stop;
    }
    return lines;
}

QString withWord(const QString& line, qsizetype begin, qsizetype end, const QString& word) {
    return line.left(begin) + word + (begin == end ? QStringLiteral(" ") : QString()) + line.mid(end);
}

// Where the scope word went: the begin and end that rebuild both forms.
bool placement(const QString& line, const QString& pub, const QString& priv, qsizetype* begin,
               qsizetype* end) {
    const QString pubWord = QStringLiteral("Public");
    for (qsizetype b = 0; b <= line.size() && b <= pub.size(); ++b) {
        if (b > 0 && line[b - 1] != pub[b - 1])
            break;
        for (int blank : {1, 0}) {
            const qsizetype e = b + pubWord.size() + blank + line.size() - pub.size();
            if (e < b || e > line.size() || (blank == 1) != (e == b))
                continue;
            if (withWord(line, b, e, pubWord) == pub &&
                withWord(line, b, e, QStringLiteral("Private")) == priv) {
                *begin = b;
                *end = e;
                return true;
            }
        }
    }
    return false;
}

QString chopped(QString line) {
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    return line;
}

} // namespace

namespace ScopeEdits {

QJsonArray of(const QString& text) {
    QJsonArray edits;
    const QStringList lines = linesOf(text);
    const QStringList pub = linesOf(ScopeRewrite::apply(text, Scope::Public));
    const QStringList priv = linesOf(ScopeRewrite::apply(text, Scope::Private));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (pub.value(i) == lines[i] && priv.value(i) == lines[i])
            continue;
        // Line ends stay out of the search: the rewriting never touches them.
        const QString line = chopped(lines[i]);
        qsizetype begin = 0;
        qsizetype end = 0;
        edits.append(static_cast<qint64>(i));
        if (placement(line, chopped(pub.value(i)), chopped(priv.value(i)), &begin, &end)) {
            edits.append(static_cast<qint64>(begin));
            edits.append(static_cast<qint64>(end));
        } else {
            edits.append(-1);
            edits.append(chopped(pub.value(i)));
            edits.append(chopped(priv.value(i)));
        }
    }
    return edits;
}

} // namespace ScopeEdits
