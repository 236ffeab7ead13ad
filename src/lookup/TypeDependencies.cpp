#include "lookup/TypeDependencies.h"

#include "store/StatementText.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Types and constants are kept apart: a type and a constant may share a name.
enum class Kind { Type, Constant };

QString keyOf(Kind kind, const QString& name) {
    return (kind == Kind::Type ? QLatin1Char('T') : QLatin1Char('C')) + name.toCaseFolded();
}

class Composer {
public:
    Composer(const TypeDependencies::TypeText& typeText, const TypeDependencies::ConstantText& constantText)
        : m_typeText(typeText), m_constantText(constantText) {}

    // Writes what text uses, each after its own dependencies. The walk keeps
    // its own stack: a chain of constants or types as long as the store is
    // deep must not take the program's stack with it. It writes in the order
    // a depth-first walk does, each declaration once and after what it uses.
    void writeDependencies(const QString& text) {
        // A deque: frames stay where they are as the stack grows.
        std::deque<Frame> stack;
        stack.push_back(Frame{QString(), false, dependenciesOf(text), 0, QString()});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next < top.uses.size()) {
                const auto& [kind, name] = top.uses[top.next++];
                enter(kind, name, stack);
                continue;
            }
            // Everything it uses is written: now the declaration itself.
            const Frame done = std::move(top);
            stack.pop_back();
            if (done.key.isEmpty())
                continue;
            m_state.insert(done.key, Written);
            append(done.text, done.constant);
        }
    }

    // A picked declaration is being resolved: a dependency that leads back
    // to it must not write it ahead of its place in the clip list.
    // A pick that an earlier one brought along stays written.
    void enterPick(Kind kind, const QString& name) {
        const QString key = keyOf(kind, name);
        if (!m_state.contains(key))
            m_state.insert(key, Visiting);
    }
    void leavePick(Kind kind, const QString& name) {
        const QString key = keyOf(kind, name);
        if (m_state.value(key, Written) == Visiting)
            m_state.remove(key);
    }

    bool written(Kind kind, const QString& name) const {
        return m_state.value(keyOf(kind, name), Visiting) == Written;
    }
    void markWritten(Kind kind, const QString& name) { m_state.insert(keyOf(kind, name), Written); }
    // A line that declares several constants is the text of each of them;
    // it is written once.
    void append(const QString& text, bool constant) {
        if (constant) {
            if (m_constantTexts.contains(text))
                return;
            m_constantTexts.insert(text);
        }
        m_out += text;
    }
    QString text() const { return m_out; }

private:
    // A declaration being written: what its text uses, and how far the walk
    // has gone through it. The first frame is the pick's, which has no key.
    struct Frame {
        QString key;
        bool constant = false;
        std::vector<std::pair<Kind, QString>> uses;
        std::size_t next = 0;
        QString text;
    };

    std::vector<std::pair<Kind, QString>> dependenciesOf(const QString& text) const {
        std::vector<std::pair<Kind, QString>> uses;
        for (const QString& name : TypeDependencies::namedTypes(text))
            uses.emplace_back(Kind::Type, name);
        if (m_constantText)
            for (const QString& name : TypeDependencies::namedConstants(text))
                uses.emplace_back(Kind::Constant, name);
        return uses;
    }

    // Starts writing a declaration that a text uses, unless it is written
    // already or is being written further down the stack (a cycle).
    void enter(Kind kind, const QString& name, std::deque<Frame>& stack) {
        QString key = keyOf(kind, name);
        if (m_state.contains(key))
            return;
        std::optional<QString> text = kind == Kind::Type ? m_typeText(name) : m_constantText(name);
        if (!text)
            return;
        m_state.insert(key, Visiting);
        std::vector<std::pair<Kind, QString>> uses = dependenciesOf(*text);
        stack.push_back(Frame{std::move(key), kind == Kind::Constant, std::move(uses), 0, std::move(*text)});
    }

    const TypeDependencies::TypeText& m_typeText;
    const TypeDependencies::ConstantText& m_constantText;
    // A declaration is being written (further down the stack) or written.
    enum State { Visiting, Written };
    QHash<QString, State> m_state;
    QSet<QString> m_constantTexts;
    QString m_out;
};

// Collects the names of a stretch of code: words outside string literals
// that do not start with a digit, are not part of a hexadecimal or octal
// literal (&H1F, &O17) and are no operator.
void collectNames(QStringView code, QStringList& names, QSet<QString>& seen, const QSet<QString>& declared) {
    static const QSet<QString> Operators = {
        QStringLiteral("and"),  QStringLiteral("or"),    QStringLiteral("not"),  QStringLiteral("xor"),
        QStringLiteral("mod"),  QStringLiteral("eqv"),   QStringLiteral("imp"),  QStringLiteral("is"),
        QStringLiteral("like"), QStringLiteral("to"),    QStringLiteral("true"), QStringLiteral("false"),
        QStringLiteral("as"),   QStringLiteral("string")};
    qsizetype i = 0;
    const qsizetype n = code.size();
    while (i < n) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = code.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? n : close + 1;
        } else if (c == QLatin1Char('\'')) {
            return;
        } else if (c == QLatin1Char('&') && i + 1 < n && QStringLiteral("hHoO").contains(code[i + 1])) {
            i += 2;
            while (i < n && code[i].isLetterOrNumber())
                ++i;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(code[end]))
                ++end;
            const QStringView word = code.mid(i, end - i);
            if (!word.front().isDigit()) {
                QString key = word.toString().toCaseFolded();
                if (!Operators.contains(key) && !declared.contains(key) && !seen.contains(key)) {
                    seen.insert(std::move(key));
                    names << word.toString();
                }
            }
            i = end;
        } else {
            ++i;
        }
    }
}

// The words of a line with blanks between them, up to the first that is
// not a keyword of the kind asked for.
QStringView afterWords(QStringView line, std::initializer_list<const char*> words, bool& matched) {
    matched = false;
    qsizetype at = 0;
    for (const char* word : words) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        const QLatin1String w(word);
        if (line.mid(at).startsWith(w, Qt::CaseInsensitive) &&
            (at + w.size() == line.size() || isBlank(line[at + w.size()]))) {
            at += w.size();
            matched = true;
        }
    }
    return line.mid(at);
}

// The pieces of a statement between commas outside parentheses and strings.
std::vector<QStringView> topLevelParts(QStringView text) {
    std::vector<QStringView> parts;
    qsizetype begin = 0;
    for (const qsizetype comma : StatementText::topLevelCommas(text)) {
        parts.push_back(text.mid(begin, comma - begin));
        begin = comma + 1;
    }
    parts.push_back(text.mid(begin));
    return parts;
}

QString leadingName(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    qsizetype end = at;
    while (end < text.size() && isWordChar(text[end]))
        ++end;
    return text.mid(at, end - at).toString();
}

} // namespace

namespace TypeDependencies {

QStringList namedTypes(const QString& text) {
    QStringList names;
    QSet<QString> seen;
    bool afterAs = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            // A string literal ends at the next quote; a doubled quote inside
            // simply starts and ends another one.
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? n : close + 1;
            afterAs = false;
        } else if (c == QLatin1Char('\'')) {
            const qsizetype eol = text.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(text[end]))
                ++end;
            // Most words are no type: only those after As become strings.
            const QStringView word = QStringView(text).mid(i, end - i);
            const bool startsLikeName = !word.front().isDigit();
            if (afterAs && startsLikeName) {
                QString folded = word.toString().toCaseFolded();
                if (!seen.contains(folded)) {
                    seen.insert(std::move(folded));
                    names << word.toString();
                }
                afterAs = false;
            } else {
                afterAs = word.size() == 2 && word.compare(QLatin1String("As"), Qt::CaseInsensitive) == 0;
            }
            i = end;
        } else {
            // Only blanks may stand between As and its type.
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                afterAs = false;
            ++i;
        }
    }
    return names;
}

QStringList namedConstants(const QString& text) {
    QStringList names;
    QSet<QString> seen;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringView code = QStringView(line).trimmed();
        if (code.isEmpty() || code.front() == QLatin1Char('#'))
            continue;
        bool isConstant = false;
        bool scoped = false;
        const QStringView afterScope = afterWords(code, {"Public", "Private", "Global"}, scoped);
        const QStringView value = afterWords(afterScope, {"Const"}, isConstant);
        if (isConstant) {
            // Each "name = value" of the line: the names it declares are no
            // dependencies of its own values.
            QSet<QString> declared;
            const std::vector<QStringView> parts = topLevelParts(value);
            for (const QStringView part : parts)
                declared.insert(leadingName(part).toCaseFolded());
            for (const QStringView part : parts) {
                const qsizetype equals = part.indexOf(QLatin1Char('='));
                if (equals >= 0)
                    collectNames(part.mid(equals + 1), names, seen, declared);
            }
            continue;
        }
        bool isDeclare = false;
        afterWords(afterScope, {"Declare"}, isDeclare);
        if (isDeclare)
            continue;
        // A member: the bounds in the parentheses after its name, and the
        // length of a fixed-length string.
        const QString member = leadingName(code);
        qsizetype at = code.indexOf(member) + member.size();
        while (at < code.size() && isBlank(code[at]))
            ++at;
        if (!member.isEmpty() && at < code.size() && code[at] == QLatin1Char('(')) {
            const qsizetype close = code.indexOf(QLatin1Char(')'), at);
            collectNames(code.mid(at + 1, (close < 0 ? code.size() : close) - at - 1), names, seen, {});
        }
        const qsizetype star = code.indexOf(QLatin1Char('*'));
        if (star >= 0 && code.left(star).trimmed().endsWith(QLatin1String("String"), Qt::CaseInsensitive))
            collectNames(code.mid(star + 1), names, seen, {});
    }
    return names;
}

QString compose(const std::vector<Declaration>& picks, const TypeText& typeText,
                const ConstantText& constantText) {
    Composer composer(typeText, constantText);
    const auto isType = [](const Declaration& pick) {
        return pick.category == Category::Types;
    };
    const auto isFunction = [](const Declaration& pick) {
        return pick.category == Category::Functions;
    };
    const auto kindOf = [&](const Declaration& pick) {
        return isType(pick) ? Kind::Type : Kind::Constant;
    };
    for (const Declaration& pick : picks) {
        if (isFunction(pick)) {
            composer.writeDependencies(pick.text);
        } else if (isType(pick) || constantText) {
            composer.enterPick(kindOf(pick), pick.name);
            composer.writeDependencies(pick.text);
            composer.leavePick(kindOf(pick), pick.name);
        }
    }
    for (const Declaration& pick : picks) {
        if (!isFunction(pick) && (isType(pick) || constantText)) {
            if (composer.written(kindOf(pick), pick.name))
                continue;
            composer.markWritten(kindOf(pick), pick.name);
        }
        composer.append(pick.text, !isType(pick) && !isFunction(pick));
    }
    return composer.text();
}

} // namespace TypeDependencies
