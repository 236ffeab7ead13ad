#include "lookup/ConstantValues.h"

#include "store/Database.h"
#include "store/ProgramStore.h"
#include "store/Query.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Type = ConstantValue::Type;
using ConstantValues::Problem;
// Wide enough that no sum, product or shift of two 64-bit values overflows
// before the range of the result's type is checked.
using Wide = __int128;

constexpr std::int64_t CurrencyScale = 10000;

// --- Values ------------------------------------------------------------------

bool inRange(Type type, Wide v) {
    switch (type) {
    case Type::Boolean:
        return v == 0 || v == -1;
    case Type::Byte:
        return v >= 0 && v <= 255;
    case Type::Integer:
        return v >= -32768 && v <= 32767;
    case Type::Long:
        return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    case Type::LongLong:
    case Type::Currency:
        return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
    default:
        return false;
    }
}

ConstantValue integral(Type type, std::int64_t v) {
    ConstantValue c;
    c.type = type;
    c.integer = v;
    return c;
}

ConstantValue real(Type type, double v) {
    ConstantValue c;
    c.type = type;
    c.real = type == Type::Single ? static_cast<double>(static_cast<float>(v)) : v;
    return c;
}

ConstantValue string(QString text) {
    ConstantValue c;
    c.type = Type::String;
    c.text = std::move(text);
    return c;
}

ConstantValue boolean(bool b) {
    return integral(Type::Boolean, b ? -1 : 0);
}

bool isReal(Type t) {
    return t == Type::Single || t == Type::Double;
}

// A quotient rounded to the nearest integer, a half to the even one.
Wide divideRoundingEven(Wide n, Wide d) {
    Wide q = n / d;
    const Wide r = n % d;
    const Wide twice = (r < 0 ? -r : r) * 2;
    const Wide abs = d < 0 ? -d : d;
    if (twice > abs || (twice == abs && q % 2 != 0))
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

// A Double or Single rounded as VBA rounds it to an integer type.
Problem roundReal(double v, Wide& out) {
    if (!std::isfinite(v) || std::fabs(v) >= 9.3e18)
        return Problem::Overflow;
    out = static_cast<Wide>(std::nearbyint(v)); // the default rounding mode: a half goes to the even one
    return Problem::None;
}

double toDouble(const ConstantValue& v) {
    if (v.isIntegral())
        return static_cast<double>(v.integer);
    if (v.type == Type::Currency)
        return static_cast<double>(v.integer) / CurrencyScale;
    return v.real;
}

// Let-coercion to an integer type (Boolean included).
Problem toIntegral(const ConstantValue& v, Type type, ConstantValue& out) {
    Wide w = 0;
    if (v.type == Type::String)
        return Problem::Unsupported;
    if (type == Type::Boolean) {
        out = boolean(v.isIntegral() || v.type == Type::Currency ? v.integer != 0 : v.real != 0);
        return Problem::None;
    }
    if (v.isIntegral())
        w = v.integer;
    else if (v.type == Type::Currency)
        w = divideRoundingEven(v.integer, CurrencyScale);
    else if (const Problem p = roundReal(v.real, w); p != Problem::None)
        return p;
    if (!inRange(type, w))
        return Problem::Overflow;
    out = integral(type, static_cast<std::int64_t>(w));
    return Problem::None;
}

Problem toCurrency(const ConstantValue& v, ConstantValue& out) {
    Wide w = 0;
    if (v.type == Type::String)
        return Problem::Unsupported;
    if (v.isIntegral())
        w = static_cast<Wide>(v.integer) * CurrencyScale;
    else if (v.type == Type::Currency)
        w = v.integer;
    else if (const Problem p = roundReal(v.real * CurrencyScale, w); p != Problem::None)
        return p;
    if (!inRange(Type::Currency, w))
        return Problem::Overflow;
    out = integral(Type::Currency, static_cast<std::int64_t>(w));
    return Problem::None;
}

Problem toReal(const ConstantValue& v, Type type, ConstantValue& out) {
    if (v.type == Type::String)
        return Problem::Unsupported;
    const double d = toDouble(v);
    if (type == Type::Single && std::fabs(d) > std::numeric_limits<float>::max())
        return Problem::Overflow;
    out = real(type, d);
    return Problem::None;
}

// A number as the & operator writes it; only what we can write exactly as
// VBA does.
Problem toText(const ConstantValue& v, QString& out) {
    switch (v.type) {
    case Type::String:
        out = v.text;
        return Problem::None;
    case Type::Boolean:
        out = v.integer ? QStringLiteral("True") : QStringLiteral("False");
        return Problem::None;
    case Type::Currency:
        out = v.decimal();
        return Problem::None;
    case Type::Single:
    case Type::Double:
        if (v.real != std::trunc(v.real) || std::fabs(v.real) >= 1e15)
            return Problem::Unsupported;
        out = QString::number(static_cast<std::int64_t>(v.real));
        return Problem::None;
    default:
        out = QString::number(v.integer);
        return Problem::None;
    }
}

// The declared type, or the value's own when the declaration names none.
Problem convert(const ConstantValue& v, std::optional<Type> type, ConstantValue& out) {
    if (!type || *type == v.type) {
        out = v;
        return Problem::None;
    }
    switch (*type) {
    case Type::String:
        if (v.type == Type::Single || v.type == Type::Double)
            return Problem::Unsupported;
        out.type = Type::String;
        return toText(v, out.text);
    case Type::Currency:
        return toCurrency(v, out);
    case Type::Single:
    case Type::Double:
        return toReal(v, *type, out);
    default:
        return toIntegral(v, *type, out);
    }
}

// --- Operators ---------------------------------------------------------------

enum class Op : std::uint8_t {
    Imp,
    Eqv,
    Xor,
    Or,
    And,
    Not,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Like,
    Is,
    Concat,
    Add,
    Sub,
    Mod,
    IntDiv,
    Mul,
    Div,
    Neg,
    Plus,
    Pow
};

// VBA's order, loosest first; every binary operator groups from the left.
int precedence(Op op) {
    switch (op) {
    case Op::Imp:
        return 1;
    case Op::Eqv:
        return 2;
    case Op::Xor:
        return 3;
    case Op::Or:
        return 4;
    case Op::And:
        return 5;
    case Op::Not:
        return 6;
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge:
    case Op::Like:
    case Op::Is:
        return 7;
    case Op::Concat:
        return 8;
    case Op::Add:
    case Op::Sub:
        return 9;
    case Op::Mod:
        return 10;
    case Op::IntDiv:
        return 11;
    case Op::Mul:
    case Op::Div:
        return 12;
    case Op::Neg:
    case Op::Plus:
        return 13;
    case Op::Pow:
        return 14;
    }
    return 0;
}

bool isPrefix(Op op) {
    return op == Op::Not || op == Op::Neg || op == Op::Plus;
}

// The integer types from narrowest to widest; Boolean counts as an
// Integer, anything else as wider than them all.
int integralRank(Type t) {
    switch (t) {
    case Type::Byte:
        return 0;
    case Type::Boolean:
    case Type::Integer:
        return 1;
    case Type::Long:
        return 2;
    case Type::LongLong:
        return 3;
    default:
        return 4;
    }
}

Type integralOf(int rank) {
    static const Type types[] = {Type::Byte, Type::Integer, Type::Long, Type::LongLong};
    return types[rank];
}

// The type + - * work in.
Type arithmeticType(Type a, Type b) {
    if (a == Type::Double || b == Type::Double)
        return Type::Double;
    if (a == Type::Single || b == Type::Single) {
        const Type other = a == Type::Single ? b : a;
        return other == Type::Single || integralRank(other) <= 1 ? Type::Single : Type::Double;
    }
    if (a == Type::Currency || b == Type::Currency)
        return Type::Currency;
    if (a == Type::Byte && b == Type::Byte)
        return Type::Byte;
    return integralOf(std::max({integralRank(a), integralRank(b), 1}));
}

// The integer type that \, Mod and the logical operators work in: a
// Single, Double or Currency operand is rounded to a Long (a LongLong beside
// a LongLong).
Type integerOperationType(Type a, Type b) {
    if (a == Type::LongLong || b == Type::LongLong)
        return Type::LongLong;
    if (!((a <= Type::LongLong) && (b <= Type::LongLong)))
        return Type::Long;
    if (a == Type::Byte && b == Type::Byte)
        return Type::Byte;
    return integralOf(std::max({integralRank(a), integralRank(b), 1}));
}

int compareNumbers(const ConstantValue& a, const ConstantValue& b) {
    if (!isReal(a.type) && !isReal(b.type)) {
        // Integers and Currency, exactly: both as ten-thousandths.
        const Wide x = a.type == Type::Currency ? Wide(a.integer) : Wide(a.integer) * CurrencyScale;
        const Wide y = b.type == Type::Currency ? Wide(b.integer) : Wide(b.integer) * CurrencyScale;
        return x < y ? -1 : x > y;
    }
    const long double x = a.isIntegral() ? static_cast<long double>(a.integer) : toDouble(a);
    const long double y = b.isIntegral() ? static_cast<long double>(b.integer) : toDouble(b);
    return x < y ? -1 : x > y;
}

Problem unary(Op op, const ConstantValue& a, ConstantValue& out) {
    if (a.type == Type::String)
        return Problem::Unsupported;
    if (op == Op::Plus) {
        out = a;
        return Problem::None;
    }
    if (op == Op::Not) {
        if (a.type == Type::Boolean) {
            out = boolean(a.integer == 0);
            return Problem::None;
        }
        const Type t = a.isIntegral() ? a.type : Type::Long;
        if (const Problem p = toIntegral(a, t, out); p != Problem::None)
            return p;
        out.integer = t == Type::Byte ? (~out.integer & 0xFF) : ~out.integer;
        return Problem::None;
    }
    // Negation: Byte and Boolean become Integers.
    if (isReal(a.type)) {
        out = real(a.type, -a.real);
        return Problem::None;
    }
    const Type t = a.type == Type::Byte || a.type == Type::Boolean ? Type::Integer : a.type;
    const Wide w = -Wide(a.integer);
    if (!inRange(t, w))
        return Problem::Overflow;
    out = integral(t, static_cast<std::int64_t>(w));
    return Problem::None;
}

Problem arithmetic(Op op, const ConstantValue& a, const ConstantValue& b, ConstantValue& out) {
    const Type t = arithmeticType(a.type, b.type);
    if (isReal(t)) {
        const double x = toDouble(a), y = toDouble(b);
        const double r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        if (!std::isfinite(r) || (t == Type::Single && std::fabs(r) > std::numeric_limits<float>::max()))
            return Problem::Overflow;
        out = real(t, r);
        return Problem::None;
    }
    Wide x = a.integer, y = b.integer, r = 0;
    if (t == Type::Currency) {
        ConstantValue cx, cy;
        if (const Problem p = toCurrency(a, cx); p != Problem::None)
            return p;
        if (const Problem p = toCurrency(b, cy); p != Problem::None)
            return p;
        x = cx.integer;
        y = cy.integer;
    }
    if (op == Op::Add)
        r = x + y;
    else if (op == Op::Sub)
        r = x - y;
    else
        r = t == Type::Currency ? divideRoundingEven(x * y, CurrencyScale) : x * y;
    if (!inRange(t, r))
        return Problem::Overflow;
    out = integral(t, static_cast<std::int64_t>(r));
    return Problem::None;
}

Problem binary(Op op, const ConstantValue& a, const ConstantValue& b, ConstantValue& out) {
    const bool strings = a.type == Type::String || b.type == Type::String;
    switch (op) {
    case Op::Concat: {
        QString x, y;
        if (const Problem p = toText(a, x); p != Problem::None)
            return p;
        if (const Problem p = toText(b, y); p != Problem::None)
            return p;
        out = string(x + y);
        return Problem::None;
    }
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge: {
        int c = 0;
        if (a.type == Type::String && b.type == Type::String)
            c = a.text.compare(b.text, Qt::CaseSensitive); // Option Compare Binary
        else if (strings)
            return Problem::Unsupported;
        else
            c = compareNumbers(a, b);
        const bool r = op == Op::Eq   ? c == 0
                       : op == Op::Ne ? c != 0
                       : op == Op::Lt ? c < 0
                       : op == Op::Gt ? c > 0
                       : op == Op::Le ? c <= 0
                                      : c >= 0;
        out = boolean(r);
        return Problem::None;
    }
    case Op::Add:
        if (a.type == Type::String && b.type == Type::String) {
            out = string(a.text + b.text);
            return Problem::None;
        }
        [[fallthrough]];
    case Op::Sub:
    case Op::Mul:
        if (strings)
            return Problem::Unsupported;
        return arithmetic(op, a, b, out);
    case Op::Div: {
        // Currency quotients keep four places, which a Double cannot show
        // exactly; such a constant is left without a value.
        if (strings || a.type == Type::Currency || b.type == Type::Currency)
            return Problem::Unsupported;
        const double y = toDouble(b);
        if (y == 0)
            return Problem::DivisionByZero;
        const auto narrow = [](Type t) {
            return t == Type::Single || integralRank(t) <= 1;
        };
        const Type t = (a.type == Type::Single || b.type == Type::Single) && narrow(a.type) && narrow(b.type)
                           ? Type::Single
                           : Type::Double;
        const double r = toDouble(a) / y;
        if (!std::isfinite(r) || (t == Type::Single && std::fabs(r) > std::numeric_limits<float>::max()))
            return Problem::Overflow;
        out = real(t, r);
        return Problem::None;
    }
    case Op::Pow: {
        if (strings)
            return Problem::Unsupported;
        const double x = toDouble(a), y = toDouble(b);
        if (x == 0 && y < 0)
            return Problem::DivisionByZero;
        if (x < 0 && y != std::trunc(y))
            return Problem::Unsupported; // VBA's error 5
        const double r = std::pow(x, y);
        if (!std::isfinite(r))
            return Problem::Overflow;
        out = real(Type::Double, r);
        return Problem::None;
    }
    case Op::IntDiv:
    case Op::Mod:
    case Op::And:
    case Op::Or:
    case Op::Xor:
    case Op::Eqv:
    case Op::Imp: {
        if (strings)
            return Problem::Unsupported;
        const bool logical = op != Op::IntDiv && op != Op::Mod;
        const Type t = logical && a.type == Type::Boolean && b.type == Type::Boolean
                           ? Type::Boolean
                           : integerOperationType(a.type, b.type);
        ConstantValue x, y;
        if (const Problem p = toIntegral(a, t, x); p != Problem::None)
            return p;
        if (const Problem p = toIntegral(b, t, y); p != Problem::None)
            return p;
        Wide r = 0;
        if (!logical) {
            if (y.integer == 0)
                return Problem::DivisionByZero;
            // Both truncate toward zero: the remainder takes the dividend's sign.
            r = op == Op::IntDiv ? Wide(x.integer) / y.integer : Wide(x.integer) % y.integer;
        } else {
            const std::int64_t i = x.integer, j = y.integer;
            r = op == Op::And   ? (i & j)
                : op == Op::Or  ? (i | j)
                : op == Op::Xor ? (i ^ j)
                : op == Op::Eqv ? ~(i ^ j)
                                : (~i | j);
            if (t == Type::Byte)
                r &= 0xFF;
        }
        if (!inRange(t, r))
            return Problem::Overflow;
        out = integral(t, static_cast<std::int64_t>(r));
        return Problem::None;
    }
    default: // Like, Is
        return Problem::Unsupported;
    }
}

// --- Reading the text ----------------------------------------------------------

struct Token {
    enum Kind : std::uint8_t { Literal, Name, Operator, Open, Close, Comma, Colon, Bad };
    Kind kind = Bad;
    Op op = Op::Add;        // Operator: Sub and Add also stand for the signs
    QChar suffix;           // Name: its type character, if any
    Problem problem{};      // Bad: what is wrong
    std::int32_t index = 0; // Literal: its place in the pool
    QStringView text;       // Name
};

bool isNameStart(QChar c) {
    return c.isLetter();
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 99;
}

bool isSuffix(QChar c) {
    return c == QLatin1Char('%') || c == QLatin1Char('&') || c == QLatin1Char('^') || c == QLatin1Char('!') ||
           c == QLatin1Char('#') || c == QLatin1Char('@');
}

// &H and &O: the bits of the digits, read as the two's complement of the
// narrowest type that holds them unless a suffix names the type.
Problem radixLiteral(unsigned long long n, QChar suffix, ConstantValue& out) {
    const auto signedAs = [&](Type t, unsigned bits) {
        Wide v = Wide(n);
        if (bits < 64 && v >= (Wide(1) << (bits - 1)))
            v -= Wide(1) << bits;
        if (bits == 64)
            v = static_cast<std::int64_t>(n);
        out = integral(t, static_cast<std::int64_t>(v));
        return Problem::None;
    };
    if (suffix.isNull()) {
        if (n <= 0xFFFFu)
            return signedAs(Type::Integer, 16);
        if (n <= 0xFFFFFFFFu)
            return signedAs(Type::Long, 32);
        return signedAs(Type::LongLong, 64);
    }
    if (suffix == QLatin1Char('%'))
        return n <= 0xFFFFu ? signedAs(Type::Integer, 16) : Problem::Overflow;
    if (suffix == QLatin1Char('&'))
        return n <= 0xFFFFFFFFu ? signedAs(Type::Long, 32) : Problem::Overflow;
    if (suffix == QLatin1Char('^'))
        return signedAs(Type::LongLong, 64);
    return Problem::Unsupported; // VBA writes no &H Single, Double or Currency
}

Problem decimalLiteral(const std::string& digits, bool isFloat, QChar suffix, ConstantValue& out) {
    if (!isFloat) {
        unsigned long long n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        const bool big = error != std::errc() || end != digits.data() + digits.size();
        if (!big && (suffix.isNull() || suffix == QLatin1Char('%') || suffix == QLatin1Char('&') ||
                     suffix == QLatin1Char('^'))) {
            Type t = Type::LongLong;
            if (suffix == QLatin1Char('%'))
                t = Type::Integer;
            else if (suffix == QLatin1Char('&'))
                t = Type::Long;
            else if (suffix.isNull())
                t = n <= 32767 ? Type::Integer : n <= 2147483647 ? Type::Long : Type::Double;
            if (t == Type::Double) {
                out = real(Type::Double, static_cast<double>(n));
                return Problem::None;
            }
            if (!inRange(t, Wide(n)))
                return Problem::Overflow;
            out = integral(t, static_cast<std::int64_t>(n));
            return Problem::None;
        }
        if (big && !suffix.isNull() && suffix != QLatin1Char('!') && suffix != QLatin1Char('#') &&
            suffix != QLatin1Char('@'))
            return Problem::Overflow;
    }
    if (isFloat && (suffix == QLatin1Char('%') || suffix == QLatin1Char('&') || suffix == QLatin1Char('^')))
        return Problem::Unsupported;
    double d = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(d))
        return Problem::Overflow;
    ConstantValue v = real(Type::Double, d);
    if (suffix == QLatin1Char('@'))
        return toCurrency(v, out);
    return toReal(v, suffix == QLatin1Char('!') ? Type::Single : Type::Double, out);
}

bool equalsWord(QStringView text, const char* word) {
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The words VBA reserves for operators, and the literals among its words.
bool operatorWord(QStringView word, Op& op) {
    static const struct {
        const char* word;
        Op op;
    } words[] = {{"And", Op::And}, {"Or", Op::Or},   {"Xor", Op::Xor},   {"Not", Op::Not}, {"Eqv", Op::Eqv},
                 {"Imp", Op::Imp}, {"Mod", Op::Mod}, {"Like", Op::Like}, {"Is", Op::Is}};
    if (word.size() > 4)
        return false;
    for (const auto& w : words)
        if (equalsWord(word, w.word)) {
            op = w.op;
            return true;
        }
    return false;
}

class Lexer {
public:
    explicit Lexer(std::vector<ConstantValue>& pool) : m_pool(pool) {}

    // One logical line, up to its comment.
    void read(QStringView line, std::vector<Token>& out) {
        out.clear();
        qsizetype i = 0;
        const qsizetype n = line.size();
        bool operand = true; // whether an operand may come next
        while (i < n) {
            const QChar c = line[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            if (c == QLatin1Char('\''))
                return;
            Token t;
            const qsizetype start = i;
            if (c == QLatin1Char('"')) {
                QString text;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (line[i] == QLatin1Char('"')) {
                        if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                            text += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    text += line[i++];
                }
                if (!closed) {
                    t.problem = Problem::Unsupported;
                    out.push_back(t);
                    return;
                }
                t = literal(string(std::move(text)));
            } else if ((c.isDigit() && c.unicode() < 0x80) ||
                       (c == QLatin1Char('.') && i + 1 < n && line[i + 1].unicode() < 0x80 &&
                        line[i + 1].isDigit())) {
                t = number(line, i);
            } else if (c == QLatin1Char('&') && operand && i + 1 < n &&
                       (line[i + 1].toLower() == QLatin1Char('h') ||
                        line[i + 1].toLower() == QLatin1Char('o') || digitValue(line[i + 1]) < 8)) {
                t = radix(line, i);
            } else if (isNameStart(c)) {
                while (i < n && isNameChar(line[i]))
                    ++i;
                t.kind = Token::Name;
                t.text = line.mid(start, i - start);
                Op op{};
                if (operatorWord(t.text, op)) {
                    t.kind = Token::Operator;
                    t.op = op;
                } else if (equalsWord(t.text, "True") || equalsWord(t.text, "False")) {
                    t = literal(boolean(equalsWord(t.text, "True")));
                } else if (i < n && (isSuffix(line[i]) || line[i] == QLatin1Char('$')) &&
                           (i + 1 >= n || !isNameChar(line[i + 1]))) {
                    t.suffix = line[i++];
                }
            } else {
                t = punctuation(line, i);
            }
            out.push_back(t);
            operand = t.kind == Token::Operator || t.kind == Token::Open || t.kind == Token::Comma ||
                      t.kind == Token::Colon;
        }
    }

private:
    Token literal(ConstantValue v) {
        Token t;
        t.kind = Token::Literal;
        t.index = static_cast<std::int32_t>(m_pool.size());
        m_pool.push_back(std::move(v));
        return t;
    }

    Token bad(Problem p) {
        Token t;
        t.problem = p;
        return t;
    }

    Token number(QStringView line, qsizetype& i) {
        const qsizetype n = line.size();
        const auto digit = [&](qsizetype k) {
            return k < n && line[k].unicode() < 0x80 && line[k].isDigit();
        };
        std::string digits;
        bool isFloat = false;
        while (digit(i))
            digits += static_cast<char>(line[i++].unicode());
        if (i < n && line[i] == QLatin1Char('.')) {
            isFloat = true;
            digits += '.';
            ++i;
            while (digit(i))
                digits += static_cast<char>(line[i++].unicode());
        }
        if (i < n && QStringView(u"eEdD").contains(line[i])) {
            qsizetype k = i + 1;
            if (k < n && (line[k] == QLatin1Char('+') || line[k] == QLatin1Char('-')))
                ++k;
            if (digit(k)) {
                isFloat = true;
                digits += 'e';
                digits.append(line[i + 1] == QLatin1Char('-') ? "-" : "");
                i = k;
                while (digit(i))
                    digits += static_cast<char>(line[i++].unicode());
            }
        }
        if (digits.front() == '.')
            digits.insert(digits.begin(), '0');
        QChar suffix;
        if (i < n && isSuffix(line[i]))
            suffix = line[i++];
        if (i < n && isNameChar(line[i]))
            return bad(Problem::Unsupported);
        ConstantValue v;
        if (const Problem p = decimalLiteral(digits, isFloat, suffix, v); p != Problem::None)
            return bad(p);
        return literal(std::move(v));
    }

    Token radix(QStringView line, qsizetype& i) {
        const qsizetype n = line.size();
        ++i; // &
        int base = 8;
        if (line[i].toLower() == QLatin1Char('h')) {
            base = 16;
            ++i;
        } else if (line[i].toLower() == QLatin1Char('o')) {
            ++i;
        }
        unsigned long long value = 0;
        bool any = false, tooBig = false;
        while (i < n && digitValue(line[i]) < base) {
            const unsigned d = static_cast<unsigned>(digitValue(line[i++]));
            if (value > (std::numeric_limits<unsigned long long>::max() - d) / static_cast<unsigned>(base))
                tooBig = true;
            value = value * static_cast<unsigned>(base) + d;
            any = true;
        }
        QChar suffix;
        if (i < n && isSuffix(line[i]))
            suffix = line[i++];
        if (!any || (i < n && isNameChar(line[i])))
            return bad(Problem::Unsupported);
        if (tooBig)
            return bad(Problem::Overflow);
        ConstantValue v;
        if (const Problem p = radixLiteral(value, suffix, v); p != Problem::None)
            return bad(p);
        return literal(std::move(v));
    }

    Token punctuation(QStringView line, qsizetype& i) {
        const QChar c = line[i++];
        const QChar next = i < line.size() ? line[i] : QChar();
        Token t;
        t.kind = Token::Operator;
        switch (c.unicode()) {
        case '+':
            t.op = Op::Add;
            break;
        case '-':
            t.op = Op::Sub;
            break;
        case '*':
            t.op = Op::Mul;
            break;
        case '/':
            t.op = Op::Div;
            break;
        case '\\':
            t.op = Op::IntDiv;
            break;
        case '^':
            t.op = Op::Pow;
            break;
        case '&':
            t.op = Op::Concat;
            break;
        case '=':
            t.op = Op::Eq;
            break;
        case '<':
            t.op = next == QLatin1Char('>') ? Op::Ne : next == QLatin1Char('=') ? Op::Le : Op::Lt;
            if (t.op != Op::Lt)
                ++i;
            break;
        case '>':
            t.op = next == QLatin1Char('=') ? Op::Ge : Op::Gt;
            if (t.op != Op::Gt)
                ++i;
            break;
        case '(':
            t.kind = Token::Open;
            break;
        case ')':
            t.kind = Token::Close;
            break;
        case ',':
            t.kind = Token::Comma;
            break;
        case ':':
            t.kind = Token::Colon;
            break;
        default: // a date literal, a bracketed name, anything else
            return bad(Problem::Unsupported);
        }
        return t;
    }

    std::vector<ConstantValue>& m_pool;
};

std::optional<Type> typeOfSuffix(QChar suffix) {
    switch (suffix.unicode()) {
    case '%':
        return Type::Integer;
    case '&':
        return Type::Long;
    case '^':
        return Type::LongLong;
    case '!':
        return Type::Single;
    case '#':
        return Type::Double;
    case '@':
        return Type::Currency;
    case '$':
        return Type::String;
    default:
        return std::nullopt;
    }
}

// The type an As clause names; Variant keeps the expression's own.
bool typeOfName(QStringView name, std::optional<Type>& type) {
    static const struct {
        const char* word;
        std::optional<Type> type;
    } names[] = {{"Boolean", Type::Boolean},   {"Byte", Type::Byte},         {"Integer", Type::Integer},
                 {"Long", Type::Long},         {"LongLong", Type::LongLong}, {"LongPtr", Type::LongLong},
                 {"Currency", Type::Currency}, {"Single", Type::Single},     {"Double", Type::Double},
                 {"String", Type::String},     {"Variant", std::nullopt}};
    for (const auto& n : names)
        if (equalsWord(name, n.word)) {
            type = n.type;
            return true;
        }
    return false;
}

// --- The constants of one store ------------------------------------------------

struct Node {
    enum Kind : std::uint8_t { Literal, Reference, Unary, Binary };
    Kind kind;
    Op op;
    std::int32_t index; // Literal: the pool; Reference: the name
};

// One Const clause that gives a declaration's name a value: one branch of
// an #If group, or the whole declaration.
struct Branch {
    std::int32_t declaration = 0;
    std::optional<Type> declared;
    Problem problem = Problem::None; // found while reading it
    std::int32_t begin = 0, end = 0; // its expression in postfix, in the nodes
    ConstantValue value;
    Problem outcome = Problem::None;
};

struct Name {
    std::vector<std::int32_t> branches;
    bool declarationWithoutClause = false;
    enum State : std::uint8_t { Unvisited, Active, Done } state = Unvisited;
    Problem problem = Problem::None;
    ConstantValue value;
};

// VBA's own constants that declaration files use; the store's own
// declaration of such a name comes first.
std::optional<ConstantValue> vbaConstant(const QString& folded) {
    static const QHash<QString, ConstantValue> constants = [] {
        QHash<QString, ConstantValue> c;
        c.insert(QStringLiteral("vbobjecterror"), integral(Type::Long, -2147221504));
        c.insert(QStringLiteral("vbcrlf"), string(QStringLiteral("\r\n")));
        c.insert(QStringLiteral("vbnewline"), string(QStringLiteral("\r\n")));
        c.insert(QStringLiteral("vbcr"), string(QStringLiteral("\r")));
        c.insert(QStringLiteral("vblf"), string(QStringLiteral("\n")));
        c.insert(QStringLiteral("vbnullchar"), string(QString(QChar(0))));
        c.insert(QStringLiteral("vbnullstring"), string(QString()));
        c.insert(QStringLiteral("vbtab"), string(QStringLiteral("\t")));
        c.insert(QStringLiteral("vbback"), string(QStringLiteral("\b")));
        c.insert(QStringLiteral("vbformfeed"), string(QStringLiteral("\f")));
        c.insert(QStringLiteral("vbverticaltab"), string(QStringLiteral("\v")));
        return c;
    }();
    const auto it = constants.constFind(folded);
    if (it == constants.constEnd())
        return std::nullopt;
    return *it;
}

// Names are compared as VBA compares them, without regard to case. Nearly
// every name is ASCII: those are folded into the buffer without a new
// string each time.
void foldName(QStringView name, QString& out) {
    out.resize(name.size());
    QChar* to = out.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80) {
            out = name.toString().toCaseFolded();
            return;
        }
        to[i] = QChar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
}

QString foldName(QStringView name) {
    QString folded;
    foldName(name, folded);
    return folded;
}

// Calls f with each logical line of a declaration: continuations joined,
// the lines of conditional compilation left out.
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

class Evaluator {
public:
    explicit Evaluator(const std::vector<ConstantValues::Declaration>& declarations)
        : m_declarations(declarations) {}

    std::vector<ConstantValues::Outcome> run() {
        // Every name first, so that a reference finds a name declared later.
        // Most declarations are one clause of one literal: room for that
        // up front spares growing the tables as they fill.
        const std::size_t n = m_declarations.size();
        m_ofDeclaration.reserve(n);
        m_index.reserve(static_cast<qsizetype>(n));
        m_names.reserve(n);
        m_branches.reserve(n + n / 8);
        m_nodes.reserve(2 * n);
        m_pool.reserve(2 * n);
        for (const auto& d : m_declarations) {
            const QString folded = foldName(d.name);
            auto it = m_index.constFind(folded);
            if (it == m_index.constEnd()) {
                it = m_index.insert(folded, static_cast<std::int32_t>(m_names.size()));
                m_names.emplace_back();
            }
            m_ofDeclaration.push_back(*it);
        }
        Lexer lexer(m_pool);
        std::vector<Token> tokens;
        for (std::size_t d = 0; d < m_declarations.size(); ++d) {
            const std::size_t before = m_branches.size();
            foldName(m_declarations[d].name, m_own);
            forEachLogicalLine(m_declarations[d].text, [&](QStringView line) {
                lexer.read(line, tokens);
                readStatements(tokens, static_cast<std::int32_t>(d));
            });
            if (m_branches.size() == before)
                m_names[static_cast<std::size_t>(m_ofDeclaration[d])].declarationWithoutClause = true;
        }
        for (std::size_t n = 0; n < m_names.size(); ++n)
            evaluateFrom(static_cast<std::int32_t>(n));
        return outcomes();
    }

private:
    void readStatements(const std::vector<Token>& tokens, std::int32_t declaration) {
        std::size_t i = 0;
        const auto nameIs = [&](std::size_t k, const char* word) {
            return k < tokens.size() && tokens[k].kind == Token::Name && tokens[k].suffix.isNull() &&
                   equalsWord(tokens[k].text, word);
        };
        while (i < tokens.size()) {
            if (nameIs(i, "Public") || nameIs(i, "Private") || nameIs(i, "Global"))
                ++i;
            bool isConst = nameIs(i, "Const");
            if (isConst)
                ++i;
            while (isConst) {
                if (i >= tokens.size() || tokens[i].kind != Token::Name)
                    break;
                const Token& name = tokens[i++];
                Branch branch;
                branch.declaration = declaration;
                branch.declared = typeOfSuffix(name.suffix);
                if (nameIs(i, "As")) {
                    std::optional<Type> type;
                    if (i + 1 < tokens.size() && tokens[i + 1].kind == Token::Name &&
                        typeOfName(tokens[i + 1].text, type) && name.suffix.isNull())
                        branch.declared = type;
                    else
                        branch.problem = Problem::Unsupported;
                    i += 2;
                }
                if (i >= tokens.size() || tokens[i].kind != Token::Operator || tokens[i].op != Op::Eq)
                    break;
                const std::size_t begin = ++i;
                int depth = 0;
                while (i < tokens.size() &&
                       !(depth == 0 && (tokens[i].kind == Token::Comma || tokens[i].kind == Token::Colon))) {
                    depth += tokens[i].kind == Token::Open ? 1 : tokens[i].kind == Token::Close ? -1 : 0;
                    ++i;
                }
                foldName(name.text, m_folded);
                if (m_folded == m_own) {
                    if (branch.problem == Problem::None)
                        branch.problem = compile(tokens, begin, i, branch);
                    m_names[static_cast<std::size_t>(m_ofDeclaration[static_cast<std::size_t>(declaration)])]
                        .branches.push_back(static_cast<std::int32_t>(m_branches.size()));
                    m_branches.push_back(std::move(branch));
                }
                if (i < tokens.size() && tokens[i].kind == Token::Comma)
                    ++i;
                else
                    break;
            }
            // On to the statement after the next colon, if any.
            while (i < tokens.size() && tokens[i].kind != Token::Colon)
                ++i;
            if (i < tokens.size())
                ++i;
        }
    }

    // Operators to postfix, without recursion: a deeply nested expression
    // costs no stack.
    Problem compile(const std::vector<Token>& tokens, std::size_t begin, std::size_t end, Branch& branch) {
        branch.begin = static_cast<std::int32_t>(m_nodes.size());
        std::vector<Token> stack; // operators and opening parentheses
        bool operand = true;
        const auto emit = [&](const Token& t) {
            m_nodes.push_back(Node{isPrefix(t.op) ? Node::Unary : Node::Binary, t.op, 0});
        };
        for (std::size_t i = begin; i < end; ++i) {
            const Token& t = tokens[i];
            if (t.kind == Token::Bad)
                return t.problem;
            if (operand) {
                if (t.kind == Token::Literal) {
                    m_nodes.push_back(Node{Node::Literal, Op::Add, t.index});
                    operand = false;
                } else if (t.kind == Token::Name) {
                    if (i + 1 < end && tokens[i + 1].kind == Token::Open)
                        return Problem::Unsupported; // a function call
                    foldName(t.text, m_folded);
                    const QString& folded = m_folded;
                    if (const auto it = m_index.constFind(folded); it != m_index.constEnd()) {
                        m_nodes.push_back(Node{Node::Reference, Op::Add, *it});
                    } else if (const std::optional<ConstantValue> v = vbaConstant(folded)) {
                        m_nodes.push_back(
                            Node{Node::Literal, Op::Add, static_cast<std::int32_t>(m_pool.size())});
                        m_pool.push_back(*v);
                    } else {
                        return Problem::UnknownName;
                    }
                    operand = false;
                } else if (t.kind == Token::Operator &&
                           (t.op == Op::Sub || t.op == Op::Add || t.op == Op::Not)) {
                    Token prefix = t;
                    prefix.op = t.op == Op::Sub ? Op::Neg : t.op == Op::Add ? Op::Plus : Op::Not;
                    stack.push_back(prefix);
                } else if (t.kind == Token::Open) {
                    stack.push_back(t);
                } else {
                    return Problem::Unsupported;
                }
                continue;
            }
            if (t.kind == Token::Operator && t.op != Op::Not) {
                const int p = precedence(t.op);
                while (!stack.empty() && stack.back().kind == Token::Operator &&
                       precedence(stack.back().op) >= p) {
                    emit(stack.back());
                    stack.pop_back();
                }
                stack.push_back(t);
                operand = true;
            } else if (t.kind == Token::Close) {
                while (!stack.empty() && stack.back().kind == Token::Operator) {
                    emit(stack.back());
                    stack.pop_back();
                }
                if (stack.empty())
                    return Problem::Unsupported;
                stack.pop_back();
            } else {
                return Problem::Unsupported;
            }
        }
        if (operand)
            return Problem::Unsupported;
        while (!stack.empty()) {
            if (stack.back().kind != Token::Operator)
                return Problem::Unsupported;
            emit(stack.back());
            stack.pop_back();
        }
        branch.end = static_cast<std::int32_t>(m_nodes.size());
        return Problem::None;
    }

    // Each name once, after the names it refers to; a name met again before
    // it is done is part of a cycle.
    void evaluateFrom(std::int32_t first) {
        if (m_names[static_cast<std::size_t>(first)].state != Name::Unvisited)
            return;
        std::vector<std::int32_t> pending{first};
        while (!pending.empty()) {
            Name& name = m_names[static_cast<std::size_t>(pending.back())];
            if (name.state == Name::Done) {
                pending.pop_back();
            } else if (name.state == Name::Unvisited) {
                name.state = Name::Active;
                const std::vector<std::int32_t>& branches = name.branches;
                for (std::int32_t b : branches) {
                    const Branch& branch = m_branches[static_cast<std::size_t>(b)];
                    if (branch.problem != Problem::None)
                        continue;
                    for (std::int32_t k = branch.begin; k < branch.end; ++k) {
                        const Node& node = m_nodes[static_cast<std::size_t>(k)];
                        if (node.kind == Node::Reference &&
                            m_names[static_cast<std::size_t>(node.index)].state == Name::Unvisited)
                            pending.push_back(node.index);
                    }
                }
            } else {
                settle(pending.back());
                pending.pop_back();
            }
        }
    }

    void settle(std::int32_t index) {
        Name& name = m_names[static_cast<std::size_t>(index)];
        bool first = true;
        for (std::int32_t b : name.branches) {
            Branch& branch = m_branches[static_cast<std::size_t>(b)];
            branch.outcome = branch.problem != Problem::None ? branch.problem : evaluate(branch);
            if (name.problem != Problem::None)
                continue;
            if (branch.outcome != Problem::None)
                name.problem = branch.outcome;
            else if (first)
                name.value = branch.value;
            else if (!(branch.value == name.value))
                name.problem = Problem::SeveralValues;
            first = false;
        }
        if (name.declarationWithoutClause && name.problem == Problem::None)
            name.problem = Problem::NotDeclared;
        name.state = Name::Done;
    }

    Problem evaluate(Branch& branch) {
        m_stack.clear();
        for (std::int32_t k = branch.begin; k < branch.end; ++k) {
            const Node& node = m_nodes[static_cast<std::size_t>(k)];
            switch (node.kind) {
            case Node::Literal:
                m_stack.push_back(m_pool[static_cast<std::size_t>(node.index)]);
                break;
            case Node::Reference: {
                const Name& other = m_names[static_cast<std::size_t>(node.index)];
                if (other.state != Name::Done)
                    return Problem::Cycle;
                if (other.problem != Problem::None)
                    return other.problem;
                m_stack.push_back(other.value);
                break;
            }
            case Node::Unary: {
                ConstantValue r;
                if (const Problem p = unary(node.op, m_stack.back(), r); p != Problem::None)
                    return p;
                m_stack.back() = std::move(r);
                break;
            }
            case Node::Binary: {
                ConstantValue r;
                const ConstantValue right = std::move(m_stack.back());
                m_stack.pop_back();
                if (const Problem p = binary(node.op, m_stack.back(), right, r); p != Problem::None)
                    return p;
                m_stack.back() = std::move(r);
                break;
            }
            }
        }
        return convert(m_stack.back(), branch.declared, branch.value);
    }

    std::vector<ConstantValues::Outcome> outcomes() const {
        std::vector<ConstantValues::Outcome> all(m_declarations.size());
        for (const Branch& branch : m_branches) {
            ConstantValues::Outcome& o = all[static_cast<std::size_t>(branch.declaration)];
            if (branch.outcome != Problem::None) {
                if (o.problem == Problem::None)
                    o.problem = branch.outcome;
            } else if (std::find(o.values.begin(), o.values.end(), branch.value) == o.values.end()) {
                o.values.push_back(branch.value);
            }
        }
        for (std::size_t d = 0; d < all.size(); ++d)
            if (all[d].values.empty() && all[d].problem == Problem::None)
                all[d].problem = Problem::NotDeclared;
        return all;
    }

    const std::vector<ConstantValues::Declaration>& m_declarations;
    QHash<QString, std::int32_t> m_index;
    std::vector<std::int32_t> m_ofDeclaration;
    std::vector<Name> m_names;
    std::vector<Branch> m_branches;
    std::vector<Node> m_nodes;
    std::vector<ConstantValue> m_pool;
    std::vector<ConstantValue> m_stack;
    QString m_own;    // the folded name of the declaration being read
    QString m_folded; // a name just read, folded
};

QString hexDigits(std::uint64_t bits) {
    return QString::number(bits, 16).toUpper();
}

} // namespace

QString ConstantValue::decimal() const {
    switch (type) {
    case Type::String: {
        QString quoted = text;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    case Type::Currency: {
        const std::int64_t whole = integer / CurrencyScale;
        std::int64_t part = integer % CurrencyScale;
        QString s = (integer < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
        if (part == 0)
            return s;
        QString digits = QString::number(part < 0 ? -part : part).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        return s + QLatin1Char('.') + digits;
    }
    case Type::Single:
    case Type::Double: {
        // Whole numbers in full, as VBA prints them up to fifteen digits.
        if (real == std::trunc(real) && std::fabs(real) < 1e15)
            return QString::number(static_cast<std::int64_t>(real));
        char buffer[40];
        const auto r = type == Type::Single
                           ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(real))
                           : std::to_chars(buffer, buffer + sizeof buffer, real);
        return QString::fromLatin1(buffer, r.ptr - buffer);
    }
    default:
        return QString::number(integer);
    }
}

std::optional<QString> ConstantValue::hex() const {
    unsigned bits = 0;
    QChar suffix;
    switch (type) {
    case Type::Byte:
        bits = 8;
        break;
    case Type::Integer:
        bits = 16;
        break;
    case Type::Long:
        bits = 32;
        suffix = QLatin1Char('&');
        break;
    case Type::LongLong:
        bits = 64;
        suffix = QLatin1Char('^');
        break;
    default:
        return std::nullopt;
    }
    const std::uint64_t pattern = bits == 64 ? static_cast<std::uint64_t>(integer)
                                             : static_cast<std::uint64_t>(integer) & ((1ULL << bits) - 1);
    QString text = QStringLiteral("&H") + hexDigits(pattern);
    // Written without a suffix the digits are read as the narrowest type
    // that holds them; the suffix goes on only where that changes the value.
    ConstantValue plain;
    radixLiteral(pattern, QChar(), plain);
    if (plain.integer != integer)
        text += suffix;
    return text;
}

bool ConstantValue::operator==(const ConstantValue& other) const {
    if (type != other.type)
        return false;
    if (type == Type::String)
        return text == other.text;
    if (isReal(type))
        return real == other.real;
    return integer == other.integer;
}

namespace ConstantValues {

const char* problemText(Problem problem) {
    switch (problem) {
    case Problem::None:
        return "valued";
    case Problem::NotDeclared:
        return "no Const clause of the name";
    case Problem::Unsupported:
        return "a form not evaluated (function call, date, string arithmetic)";
    case Problem::UnknownName:
        return "refers to a name not in the store";
    case Problem::SeveralValues:
        return "refers to a name with several values";
    case Problem::Cycle:
        return "a cycle of references";
    case Problem::Overflow:
        return "overflow";
    case Problem::DivisionByZero:
        return "division by zero";
    }
    return "";
}

std::vector<Outcome> evaluate(const std::vector<Declaration>& declarations) {
    return Evaluator(declarations).run();
}

std::optional<ConstantValue> readNumber(QStringView text) {
    std::vector<ConstantValue> pool;
    std::vector<Token> tokens;
    Lexer(pool).read(text, tokens);
    if (text.contains(u'\''))
        return std::nullopt; // a comment is not part of a number
    std::size_t i = 0;
    const bool negative = !tokens.empty() && tokens[0].kind == Token::Operator && tokens[0].op == Op::Sub;
    if (!tokens.empty() && tokens[0].kind == Token::Operator && (negative || tokens[0].op == Op::Add))
        ++i;
    if (tokens.size() != i + 1 || tokens[i].kind != Token::Literal)
        return std::nullopt;
    const ConstantValue& v = pool[static_cast<std::size_t>(tokens[i].index)];
    if (!v.isNumber() || v.type == Type::Boolean)
        return std::nullopt;
    ConstantValue out;
    if (unary(negative ? Op::Neg : Op::Plus, v, out) != Problem::None)
        return std::nullopt;
    return out;
}

std::vector<Declaration> readDeclarations(Database& db, const Lookup::TableNameList& tables,
                                          std::vector<std::int32_t>& ids) {
    std::vector<Declaration> declarations;
    ids.clear();
    // Sorted as the name list sorts: by Name in the store's collation; the
    // ID keeps a name declared twice in a fixed order and the pieces of one
    // declaration together.
    Query query(db, QStringLiteral("SELECT ID, Name, Define FROM %1 ORDER BY Name, ID, IDKid")
                        .arg(Lookup::tableName(tables, Lookup::Constants)));
    while (query.next()) {
        const auto id = static_cast<std::int32_t>(query.integer(0));
        if (ids.empty() || ids.back() != id) {
            ids.push_back(id);
            declarations.push_back(Declaration{query.text(1), QString()});
        }
        // The pieces of a long line join with nothing between them, as in the copy.
        declarations.back().text += query.text(2);
    }
    return declarations;
}

std::vector<Valued> load(Database& db, const Lookup::TableNameList& tables) {
    std::vector<std::int32_t> ids;
    const std::vector<Declaration> declarations = readDeclarations(db, tables, ids);
    std::vector<Outcome> outcomes = evaluate(declarations);
    std::vector<Valued> constants;
    constants.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        constants.push_back(Valued{ids[i], declarations[i].name, std::move(outcomes[i])});
    return constants;
}

std::vector<Valued> load(const Lookup::TableNameList& tables) {
    std::vector<Valued> constants = load(gJet.Connect(), tables);
    gJet.Disconnect();
    return constants;
}

} // namespace ConstantValues
