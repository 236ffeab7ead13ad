#pragma once

#include "lookup/ConstantArithmetic.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// Reading the text of constant declarations: its logical lines, and the
// tokens of VBA's statements and expressions.
namespace ConstantTokens {

struct Token {
    enum Kind : std::uint8_t { Literal, Name, Operator, Open, Close, Comma, Colon, Bad };
    Kind kind = Bad;
    ConstantArithmetic::Op op = ConstantArithmetic::Op::Add; // Operator
    QChar suffix;                                            // Name: its type character, if any
    ConstantValues::Problem problem{};                       // Bad: what is wrong
    std::int32_t index = 0;                                  // Literal: its place in the pool
    QStringView text;                                        // Name, a view of the line read
};

// Turns lines into tokens; the value of each literal goes into the pool.
class Lexer {
public:
    explicit Lexer(std::vector<ConstantValue>& pool) : m_pool(pool) {}

    // One logical line, up to its comment. A literal VBA refuses, or a
    // character no expression has, becomes a Bad token.
    void read(QStringView line, std::vector<Token>& out);

private:
    Token literal(ConstantValue v);
    Token bad(ConstantValues::Problem p);
    Token number(QStringView line, qsizetype& i);
    Token radix(QStringView line, qsizetype& i);
    Token punctuation(QStringView line, qsizetype& i);

    std::vector<ConstantValue>& m_pool;
};

// The type a suffix names: X& is a Long, S$ a String.
std::optional<ConstantValue::Type> typeOfSuffix(QChar suffix);
// The type an As clause names; false for one a constant cannot have.
// Variant is nothing: the expression's own type.
bool typeOfName(QStringView name, std::optional<ConstantValue::Type>& type);
// A keyword, without regard to case.
bool equalsWord(QStringView text, const char* word);

// Names are compared as VBA compares them, without regard to case: a
// hash and an equality for a table keyed by views of the names. Nearly
// every name is ASCII, which is compared as it stands, without a folded copy.
QString foldName(QStringView name);
struct NameHash {
    std::size_t operator()(QStringView name) const;
};
struct NameEqual {
    bool operator()(QStringView a, QStringView b) const;
};

// Calls f with each logical line of a declaration: continuations joined,
// the lines of conditional compilation (#If, #Else, #End If) left out.
template <typename F> void forEachLogicalLine(QStringView text, F&& f) {
    QString pending;
    qsizetype begin = 0;
    while (begin <= text.size()) {
        qsizetype end = begin;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.mid(begin, end - begin);
        // CR LF, a lone CR and a lone LF all end a line.
        begin = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        const QStringView trimmed = line.trimmed();
        if (pending.isEmpty() && trimmed.startsWith(u'#'))
            continue;
        if (trimmed.size() >= 2 && trimmed.endsWith(u'_') && trimmed[trimmed.size() - 2].isSpace()) {
            pending += trimmed.chopped(1);
            continue;
        }
        if (pending.isEmpty()) {
            f(line);
        } else {
            pending += line;
            f(QStringView(pending));
            pending.clear();
        }
    }
    if (!pending.isEmpty())
        f(QStringView(pending));
}

} // namespace ConstantTokens
