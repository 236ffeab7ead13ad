#include "convert/AllFormsRules.h"

#include "store/StatementText.h"

#include <initializer_list>
#include <vector>

namespace AllFormsRules {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isSurrogate();
}

bool isTypeCharacter(QChar c) {
    switch (c.unicode()) {
    case '&':
    case '%':
    case '!':
    case '#':
    case '@':
    case '$':
        return true;
    default:
        return false;
    }
}

// Walks a line word by word; a word ends at a blank or a tab, so a keyword
// matches only as a whole word ("Declared" is not "Declare").
class Words {
public:
    explicit Words(QStringView line) : m_line(line) {}

    QStringView next() {
        skipBlanks();
        const qsizetype begin = m_at;
        while (m_at < m_line.size() && !isBlank(m_line[m_at]))
            ++m_at;
        return m_line.mid(begin, m_at - begin);
    }

    // The identifier that starts after the blanks at the current position;
    // what follows it (a type character, "(", "=", a blank) is not part of it.
    QString identifier() {
        skipBlanks();
        qsizetype end = m_at;
        while (end < m_line.size() && isIdentifierChar(m_line[end]))
            ++end;
        if (end == m_at || m_line[m_at].isDigit())
            return QString();
        if (end < m_line.size() && !isBlank(m_line[end]) && !isTypeCharacter(m_line[end]) &&
            m_line[end] != QLatin1Char('(') && m_line[end] != QLatin1Char('='))
            return QString();
        return m_line.mid(m_at, end - m_at).toString();
    }

    // Where the next word or identifier starts, blanks skipped.
    qsizetype at() {
        skipBlanks();
        return m_at;
    }

private:
    void skipBlanks() {
        while (m_at < m_line.size() && isBlank(m_line[m_at]))
            ++m_at;
    }

    QStringView m_line;
    qsizetype m_at = 0;
};

bool is(QStringView word, const char* keyword) {
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool isAnyOf(QStringView word, std::initializer_list<const char*> keywords) {
    for (const char* k : keywords)
        if (is(word, k))
            return true;
    return false;
}

// The statements of a line, split at each ":" outside string literals.
std::vector<QStringView> statements(QStringView line) {
    std::vector<QStringView> out;
    bool inString = false;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('"')) {
            inString = !inString;
        } else if (line[i] == QLatin1Char(':') && !inString) {
            out.push_back(line.mid(begin, i - begin));
            begin = i + 1;
        }
    }
    out.push_back(line.mid(begin));
    return out;
}

QStringView trimmedBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// "Const A = 1, B% = 2": each name after the first stands after a comma
// that is outside string literals and parentheses. Each constant's text is
// its own statement ("Const B% = 2"): a copy of the whole line for every
// name would make a store that grows with the square of the line.
Recognised constants(QStringView line, Words& words) {
    const qsizetype first = words.at();
    Recognised r{LineRules::Constant, words.identifier(), {}, {}};
    std::vector<qsizetype> commas = StatementText::topLevelCommas(line, first);
    if (commas.empty())
        return r;
    const QStringView lead = line.left(first);
    qsizetype begin = first;
    commas.push_back(line.size());
    for (const qsizetype end : commas) {
        const QStringView part = line.mid(begin, end - begin);
        if (begin > first)
            r.more << Words(part).identifier();
        r.texts << lead.toString() + trimmedBlanks(part).toString();
        begin = end + 1;
    }
    return r;
}

} // namespace

qsizetype commentStart(QStringView raw) {
    // A doubled quote inside a literal toggles twice and so stays inside it.
    bool inString = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('"'))
            inString = !inString;
        else if (c == QLatin1Char('\'') && !inString)
            return i;
    }
    return raw.size();
}

std::optional<QString> clean(const QString& raw) {
    qsizetype end = commentStart(raw);
    qsizetype begin = 0;
    while (begin < end && raw[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && raw[end - 1] == QLatin1Char(' '))
        --end;
    if (begin == end)
        return std::nullopt;
    if (raw[begin] == QLatin1Char('\t'))
        ++begin;
    if (begin == 0 && end == raw.size())
        return raw;
    return raw.mid(begin, end - begin);
}

Recognised recognise(QStringView line) {
    Words words(line);
    QStringView word = words.next();
    QStringView scope;
    if (isAnyOf(word, {"Public", "Private", "Global"})) {
        scope = word;
        word = words.next();
    }
    const bool global = !scope.isEmpty() && is(scope, "Global");
    if (is(word, "Declare") && !global) {
        word = words.next();
        if (is(word, "PtrSafe"))
            word = words.next();
        if (isAnyOf(word, {"Function", "Sub"}))
            return {LineRules::Function, words.identifier(), {}, {}};
        return {};
    }
    if (is(word, "Const"))
        return constants(line, words);
    if (is(word, "Type") && !global)
        return {LineRules::TypeHeader, words.identifier(), {}, {}};
    return {};
}

Directive directive(QStringView line) {
    qsizetype at = 0;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    if (at == line.size() || line[at] != QLatin1Char('#'))
        return Directive::None;
    Words words(line);
    const QStringView word = words.next();
    if (is(word, "#If"))
        return Directive::If;
    if (is(word, "#ElseIf"))
        return Directive::ElseIf;
    if (is(word, "#Else"))
        return Directive::Else;
    if (is(word, "#EndIf") || (is(word, "#End") && is(words.next(), "If")))
        return Directive::EndIf;
    return Directive::None;
}

bool startsProcedure(QStringView line) {
    Words words(line);
    QStringView word = words.next();
    if (isAnyOf(word, {"Public", "Private", "Friend"}))
        word = words.next();
    if (is(word, "Static"))
        word = words.next();
    return isAnyOf(word, {"Sub", "Function", "Property"});
}

bool endsProcedure(QStringView line) {
    Words words(line);
    return is(words.next(), "End") && isAnyOf(words.next(), {"Sub", "Function", "Property"});
}

bool endsProcedureOnLine(QStringView line, bool fromSecond) {
    const std::vector<QStringView> parts = statements(line);
    for (std::size_t i = fromSecond ? 1 : 0; i < parts.size(); ++i)
        if (endsProcedure(parts[i]))
            return true;
    return false;
}

bool endsUnendedProcedure(QStringView line) {
    if (startsProcedure(line))
        return true;
    Words words(line);
    const QStringView word = words.next();
    return isAnyOf(word, {"Public", "Private", "Global", "Friend", "Declare", "Type"});
}

bool endsType(QStringView line) {
    Words words(line);
    return is(words.next(), "End") && is(words.next(), "Type");
}

} // namespace AllFormsRules
