#include "lookup/ConstantArithmetic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ConstantArithmetic {

namespace {

// Wide enough that no sum, product or shift of two 64-bit values overflows
// before the range of the result's type is checked.
using Wide = __int128;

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

} // namespace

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

namespace {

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

} // namespace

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
namespace {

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
} // namespace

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

namespace {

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
} // namespace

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

} // namespace ConstantArithmetic

using namespace ConstantArithmetic;

namespace {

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
        // As VBA prints them: fifteen significant digits for a Double,
        // seven for a Single, an exponent only where they do not reach.
        return QString::number(real, 'G', type == Type::Single ? 7 : 15);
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
