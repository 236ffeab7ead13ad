#include "lookup/ScopeRewrite.h"

#include <QStringView>

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The word starting at pos (letters, digits, underscore), and where it ends.
QStringView wordAt(QStringView line, qsizetype pos, qsizetype* end) {
    qsizetype e = pos;
    while (e < line.size() && (line[e].isLetterOrNumber() || line[e] == QLatin1Char('_')))
        ++e;
    *end = e;
    return line.mid(pos, e - pos);
}

qsizetype skipBlanks(QStringView line, qsizetype pos) {
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    return pos;
}

bool is(QStringView word, const char* keyword) {
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool isScopeWord(QStringView word) {
    return is(word, "Public") || is(word, "Private") || is(word, "Global");
}

bool isDeclarationKeyword(QStringView word) {
    return is(word, "Declare") || is(word, "Const") || is(word, "Type") || is(word, "Enum");
}

// The words of a line's start, blanks skipped, with where each begins and ends.
struct Word {
    QStringView text;
    qsizetype begin = 0;
    qsizetype end = 0;
};

Word nextWord(QStringView line, qsizetype from) {
    Word w;
    w.begin = skipBlanks(line, from);
    w.text = wordAt(line, w.begin, &w.end);
    return w;
}

// A keyword starts a declaration only when a name follows it after a blank.
// That tells a header from a member that happens to be called Type or Const
// ("Type As Long", "Const(3) As Byte", an enum's "Const = 1"), so members,
// End Type and directives need no tracking of blocks.
bool startsDeclaration(QStringView line, const Word& keyword) {
    if (!isDeclarationKeyword(keyword.text))
        return false;
    const Word name = nextWord(line, keyword.end);
    return name.begin > keyword.end && !name.text.isEmpty() && !is(name.text, "As");
}

QString rewriteLine(QStringView line, const QString& scopeWord) {
    const Word first = nextWord(line, 0);
    if (first.text.isEmpty())
        return line.toString();
    if (isScopeWord(first.text)) {
        const Word keyword = nextWord(line, first.end);
        if (keyword.begin > first.end && startsDeclaration(line, keyword))
            return line.left(first.begin).toString() + scopeWord + line.mid(first.end).toString();
    } else if (startsDeclaration(line, first)) {
        return line.left(first.begin).toString() + scopeWord + QLatin1Char(' ') +
               line.mid(first.begin).toString();
    }
    return line.toString();
}

} // namespace

namespace ScopeRewrite {

QString apply(const QString& text, Scope scope) {
    if (scope == Scope::Stored)
        return text;
    const QString scopeWord = toWord(scope).at(0).toUpper() + toWord(scope).mid(1);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype stop = text.indexOf(QLatin1Char('\n'), start);
        stop = stop < 0 ? text.size() : stop + 1;
        // The line without its end (LF or CR LF), which is copied as it was.
        qsizetype body = stop;
        if (body > start && text[body - 1] == QLatin1Char('\n'))
            --body;
        if (body > start && text[body - 1] == QLatin1Char('\r'))
            --body;
        out += rewriteLine(QStringView(text).mid(start, body - start), scopeWord);
        out += QStringView(text).mid(body, stop - body);
        start = stop;
    }
    return out;
}

bool fromWord(const QString& word, Scope* scope) {
    for (Scope s : {Scope::Stored, Scope::Public, Scope::Private}) {
        if (word.compare(toWord(s), Qt::CaseInsensitive) == 0) {
            *scope = s;
            return true;
        }
    }
    return false;
}

QString toWord(Scope scope) {
    switch (scope) {
    case Scope::Public:
        return QStringLiteral("public");
    case Scope::Private:
        return QStringLiteral("private");
    case Scope::Stored:
        break;
    }
    return QStringLiteral("stored");
}

} // namespace ScopeRewrite
