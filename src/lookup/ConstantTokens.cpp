/*
 * Breaks one logical line of VBA into tokens and stores each literal's value in a pool that the
 * token points into by index. It also maps type characters and As names to types and compares
 * names without regard to case. read walks the line once. At each character it hands off to
 * number, radix, punctuation or the name scan. It also tracks whether an operand may come next, so
 * that & starts a radix literal there and means concatenation elsewhere. A literal or character no
 * expression accepts becomes a Bad token carrying its Problem. NameHash and NameEqual take an
 * ASCII fast path that agrees with full case folding.
 */
#include "lookup/ConstantTokens.h"

#include <limits>
#include <string>

namespace ConstantTokens {

using namespace ConstantArithmetic;

namespace {

bool isNameStart(QChar c) {
    return c.isLetter();
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Gives 0 to 15 for hex digits of either case and 99 for anything else, so a test such as
// digitValue(c) < base rejects a non-digit in every base; '8' and '9' give 8 and 9 and so fail the
// octal test.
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

// These are the type characters a number may end with; '$' is not among them, so only a name can
// take it.
bool isSuffix(QChar c) {
    return c == QLatin1Char('%') || c == QLatin1Char('&') || c == QLatin1Char('^') || c == QLatin1Char('!') ||
           c == QLatin1Char('#') || c == QLatin1Char('@');
}
// The words VBA reserves for operators, and the literals among its words.
bool operatorWord(QStringView word, Op& op) {
    static const struct {
        const char* word;
        Op op;
    } words[] = {{"And", Op::And}, {"Or", Op::Or},   {"Xor", Op::Xor},   {"Not", Op::Not}, {"Eqv", Op::Eqv},
                 {"Imp", Op::Imp}, {"Mod", Op::Mod}, {"Like", Op::Like}, {"Is", Op::Is}};
    // No operator word is longer than four characters ("Like"), so a longer name is rejected
    // before the table is scanned.
    if (word.size() > 4)
        return false;
    for (const auto& w : words)
        if (equalsWord(word, w.word)) {
            op = w.op;
            return true;
        }
    return false;
}
} // namespace

void Lexer::read(QStringView line, std::vector<Token>& out) {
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
        // An apostrophe outside a string starts VBA's comment, which runs to the end of the line,
        // so the tokens read so far are the whole line.
        if (c == QLatin1Char('\''))
            return;
        Token t;
        const qsizetype start = i;
        // Inside a string a doubled quote stands for one quote, so "a""b" reads as a"b. A string
        // without its closing quote ends the line with one Bad token, and nothing after it is
        // read.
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
            // Only ASCII digits start a number, because isDigit also accepts other scripts'
            // digits; a point followed by a digit, as in .5, starts one too.
            t = number(line, i);
        } else if (c == QLatin1Char('&') && operand && i + 1 < n &&
                   (line[i + 1].toLower() == QLatin1Char('h') || line[i + 1].toLower() == QLatin1Char('o') ||
                    digitValue(line[i + 1]) < 8)) {
            // & opens a radix literal only where an operand may come and before H, O or an octal
            // digit; after an operand, as in A &H10, it goes to punctuation as Concat and H10 is
            // read as a name.
            t = radix(line, i);
        } else if (isNameStart(c)) {
            while (i < n && isNameChar(line[i]))
                ++i;
            // A name is a letter followed by letters, digits and underscores; operator words and
            // True/False are taken out of the names, without regard to case.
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
                // A type character counts as the name's suffix only when no name character follows
                // it: in X& the & is the suffix, while in X&Y it is left to be read as
                // concatenation.
                t.suffix = line[i++];
            }
        } else {
            t = punctuation(line, i);
        }
        out.push_back(t);
        // An operand may come next only after an operator, an opening parenthesis, a comma or a
        // colon; after a Bad token it may not.
        operand = t.kind == Token::Operator || t.kind == Token::Open || t.kind == Token::Comma ||
                  t.kind == Token::Colon;
    }
}

Token Lexer::literal(ConstantValue v) {
    Token t;
    t.kind = Token::Literal;
    // The token holds the value's index in the pool, which is the pool's size before the push.
    t.index = static_cast<std::int32_t>(m_pool.size());
    m_pool.push_back(std::move(v));
    return t;
}

Token Lexer::bad(Problem p) {
    Token t;
    t.problem = p;
    return t;
}

// Collects integer digits, an optional fraction and an optional exponent into an ASCII string for
// decimalLiteral, moving i past them and past any suffix; read calls it only at a digit or at a
// point before a digit, so digits is never empty.
Token Lexer::number(QStringView line, qsizetype& i) {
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
    // D marks an exponent just as E does. It counts only when digits follow the optional sign; a
    // minus is kept and a plus dropped, so 1.5D+3 becomes "1.5e3" and 2d-1 becomes "2e-1".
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
    // A leading point gets a zero, so .5 reaches decimalLiteral as "0.5".
    if (digits.front() == '.')
        digits.insert(digits.begin(), '0');
    QChar suffix;
    if (i < n && isSuffix(line[i]))
        suffix = line[i++];
    // A name character right after the number, as in 12abc or in 1e with no exponent digits, makes
    // the whole token Bad instead of splitting it into two tokens.
    if (i < n && isNameChar(line[i]))
        return bad(Problem::Unsupported);
    ConstantValue v;
    if (const Problem p = decimalLiteral(digits, isFloat, suffix, v); p != Problem::None)
        return bad(p);
    return literal(std::move(v));
}

Token Lexer::radix(QStringView line, qsizetype& i) {
    const qsizetype n = line.size();
    ++i; // &
    // Without a letter the base is 8, so &17 and &O17 are octal and &H1F is hexadecimal.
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
        // value * base + d fits exactly when value <= (max - d) / base, so this flags overflow
        // before the multiplication wraps; the loop still consumes the remaining digits so that
        // the token ends in the right place.
        if (value > (std::numeric_limits<unsigned long long>::max() - d) / static_cast<unsigned>(base))
            tooBig = true;
        value = value * static_cast<unsigned>(base) + d;
        any = true;
    }
    QChar suffix;
    if (i < n && isSuffix(line[i]))
        suffix = line[i++];
    // A literal with no digits, as &H alone, or with a name character after it is Unsupported;
    // this check comes before Overflow.
    if (!any || (i < n && isNameChar(line[i])))
        return bad(Problem::Unsupported);
    if (tooBig)
        return bad(Problem::Overflow);
    ConstantValue v;
    if (const Problem p = radixLiteral(value, suffix, v); p != Problem::None)
        return bad(p);
    return literal(std::move(v));
}

Token Lexer::punctuation(QStringView line, qsizetype& i) {
    const QChar c = line[i++];
    // At the end of the line next is a null QChar, which matches no two-character operator.
    const QChar next = i < line.size() ? line[i] : QChar();
    Token t;
    t.kind = Token::Operator;
    switch (c.unicode()) {
    // + and - are read as binary here; compile turns them into prefix operators where an operand
    // is expected.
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
        // <> and <= take two characters and < alone takes one; i moves past the second character
        // only when it was used.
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

// A null QChar, the suffix of a token that has none, gives nullopt.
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

// LongPtr is read as LongLong, and Variant returns true with no type; any other name, such as
// Object or Date, returns false.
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

bool equalsWord(QStringView text, const char* word) {
    // Every name is checked against a few keywords: the length settles
    // most of them without comparing a character.
    const QLatin1String keyword(word);
    return text.size() == keyword.size() && text.compare(keyword, Qt::CaseInsensitive) == 0;
}

namespace {

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Lowers only A to Z, which is all that case folding does to ASCII, so the ASCII paths below yield
// the same code units as foldName would.
char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

} // namespace

// Uses Qt's Unicode case folding and returns a new string.
QString foldName(QStringView name) {
    return name.toString().toCaseFolded();
}

// FNV-1a over the folded name: an ASCII name is folded as it is read, any
// other folded first, so that names equal without regard to case hash alike.
std::size_t NameHash::operator()(QStringView name) const {
    std::uint64_t h = 14695981039346656037ULL;
    const auto mix = [&h](char16_t c) {
        h ^= c;
        h *= 1099511628211ULL;
    };
    // A name that is not ASCII is folded whole. Equal names then hash alike even when only one of
    // them is ASCII, which NameEqual needs.
    if (isAscii(name)) {
        for (QChar c : name)
            mix(asciiLower(c.unicode()));
    } else {
        for (QChar c : foldName(name))
            mix(c.unicode());
    }
    return static_cast<std::size_t>(h);
}

bool NameEqual::operator()(QStringView a, QStringView b) const {
    // Two ASCII names are compared in place; if either one is not ASCII, both are folded into new
    // strings and compared.
    if (isAscii(a) && isAscii(b)) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode()))
                return false;
        return true;
    }
    return foldName(a) == foldName(b);
}

} // namespace ConstantTokens
