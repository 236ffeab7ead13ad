#include "Constants.h"

#include "Clang.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* VariablePrefix = "declgen_constant_";

std::string hexDigits(unsigned __int128 v) {
    char buffer[40];
    int n = 0;
    do {
        buffer[n++] = "0123456789ABCDEF"[static_cast<int>(v & 15)];
        v >>= 4;
    } while (v != 0);
    std::string out;
    while (n > 0)
        out += buffer[--n];
    return out;
}

std::string decimal(__int128 v) {
    if (v < 0)
        return "-" + decimal(-v);
    std::string out;
    do {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return out;
}

// A literal that VBA reads as a Long (or narrower) with the given value.
std::string longLiteral(__int128 v, bool hex) {
    // -2147483648 would be the negation of a literal above the Long maximum.
    if (v == -0x80000000LL)
        return "&H80000000";
    if (v >= 0x80000000LL) // 0x80000000..0xFFFFFFFF: the negative Long with these bits
        return "&H" + hexDigits(static_cast<unsigned __int128>(v));
    if (!hex)
        return decimal(v);
    if (v < 0)
        return "&H" + hexDigits(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
    // &H8000 to &HFFFF alone are negative Integers; the & makes them Longs.
    return "&H" + hexDigits(static_cast<unsigned __int128>(v)) + (v >= 0x8000 && v <= 0xFFFF ? "&" : "");
}

bool isIntegerKind(CXTypeKind k) {
    return (k >= CXType_Bool && k <= CXType_Int128) || k == CXType_Enum;
}

bool balanced(const std::vector<std::string>& tokens) {
    int depth = 0;
    for (const std::string& t : tokens) {
        if (t == "(")
            ++depth;
        else if (t == ")" && --depth < 0)
            return false;
        else if (t == "{" || t == "}" || t == ";" || t == "#" || t == "##" || t == "[" || t == "]")
            return false;
    }
    return depth == 0;
}

// Through casts and parentheses to the integer inside a pointer constant
// such as ((HWND)-1) or MAKEINTRESOURCE(32512).
CXCursor integerInside(CXCursor expr) {
    for (int guard = 0; guard < 32; ++guard) {
        const CXType t = clang_getCanonicalType(clang_getCursorType(expr));
        if (isIntegerKind(t.kind))
            return expr;
        CXCursor last = clang_getNullCursor();
        Clang::children(expr, [&](CXCursor c) {
            if (clang_isExpression(clang_getCursorKind(c)))
                last = c;
            return true;
        });
        if (clang_Cursor_isNull(last))
            return last;
        expr = last;
    }
    return clang_getNullCursor();
}

// "abc" or "ab" "c" as written; nothing when an escape or a prefix would
// need interpreting.
std::optional<std::string> literalText(const std::string& spelling) {
    std::string out;
    std::size_t i = 0;
    while (i < spelling.size()) {
        if (spelling[i] == ' ' || spelling[i] == '\t' || spelling[i] == '\n') {
            ++i;
            continue;
        }
        if (spelling[i] != '"')
            return std::nullopt;
        const std::size_t close = spelling.find('"', i + 1);
        if (close == std::string::npos)
            return std::nullopt;
        const std::string piece = spelling.substr(i + 1, close - i - 1);
        if (piece.find('\\') != std::string::npos)
            return std::nullopt;
        out += piece;
        i = close + 1;
    }
    return out;
}

CXCursor stringLiteralIn(CXCursor c) {
    CXCursor found = clang_getNullCursor();
    for (int guard = 0; guard < 16 && clang_Cursor_isNull(found); ++guard) {
        CXCursor next = clang_getNullCursor();
        Clang::children(c, [&](CXCursor child) {
            if (clang_getCursorKind(child) == CXCursor_StringLiteral)
                found = child;
            else if (clang_isExpression(clang_getCursorKind(child)))
                next = child;
            return clang_Cursor_isNull(found);
        });
        if (clang_Cursor_isNull(next))
            break;
        c = next;
    }
    return found;
}

} // namespace

Constants::Constants(const SourceFilter& filter, bool x86) : m_filter(filter), m_x86(x86) {}

VbaConstant Constants::integer(const std::string& name, __int128 value, bool hex, bool pointer, bool x86) {
    VbaConstant c;
    c.name = name;
    const bool fitsLong = value >= -0x80000000LL && value <= 0xFFFFFFFFLL;
    if (pointer && x86 && fitsLong) {
        // A 32-bit LongPtr is a Long: the bit pattern is the value.
        c.type = "LongPtr";
        c.value = longLiteral(value, hex);
        return c;
    }
    if (pointer) {
        c.type = "LongPtr";
        // Within the signed Long range a Long literal widens to the right
        // 64-bit value; beyond it only a LongLong literal does.
        if (value >= -0x80000000LL && value <= 0x7FFFFFFFLL)
            c.value = longLiteral(value, hex);
        else
            c.value =
                hex || value < 0
                    ? "&H" + hexDigits(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))) + "^"
                    : decimal(value) + "^";
        return c;
    }
    if (fitsLong) {
        c.type = "Long";
        c.value = longLiteral(value, hex);
        return c;
    }
    c.type = "LongLong";
    // -9223372036854775808^ is the negation of a literal one above the
    // LongLong maximum, which VBA refuses; the bit pattern says the same.
    if (value > INT64_MAX || value == INT64_MIN || hex)
        c.value = "&H" + hexDigits(static_cast<std::uint64_t>(value)) + "^";
    else
        c.value = decimal(value) + "^";
    return c;
}

std::optional<VbaConstant> Constants::floating(const std::string& name, double value, bool single) {
    if (!std::isfinite(value))
        return std::nullopt;
    char buffer[64];
    const auto r = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                          : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, r.ptr);
    for (char& ch : text)
        if (ch == 'e')
            ch = 'E';
    // VBA needs a digit before the exponent's sign to be explicit: 1E+30.
    const auto e = text.find('E');
    if (e != std::string::npos && text[e + 1] != '-' && text[e + 1] != '+')
        text.insert(e + 1, "+");
    return VbaConstant{name, single ? "Single" : "Double", text};
}

std::optional<VbaConstant> Constants::text(const std::string& name, const std::string& value) {
    // The reader ends a line at the first apostrophe, and a quote would need
    // doubling that the store would then show; printable ASCII only.
    for (char ch : value)
        if (ch < 0x20 || ch > 0x7E || ch == '"' || ch == '\'')
            return std::nullopt;
    return VbaConstant{name, "String", "\"" + value + "\""};
}

void Constants::found(std::optional<VbaConstant> c, const std::string& name, const char* reason) {
    if (!c) {
        m_leftOut[reason].push_back(name);
        return;
    }
    c->cName = c->name;
    if (m_seen.insert(c->name).second)
        m_constants.push_back(*c);
}

void Constants::addEnumerators(CXCursor enumDecl) {
    const CXType integerType = clang_getCanonicalType(clang_getEnumDeclIntegerType(enumDecl));
    const bool isUnsigned = integerType.kind == CXType_UInt || integerType.kind == CXType_ULong ||
                            integerType.kind == CXType_ULongLong || integerType.kind == CXType_UShort ||
                            integerType.kind == CXType_UChar;
    Clang::children(enumDecl, [&](CXCursor c) {
        if (clang_getCursorKind(c) != CXCursor_EnumConstantDecl)
            return true;
        const std::string name = Clang::spelling(c);
        if (name.empty() || name[0] == '_' || m_macroNames.count(name))
            return true;
        const __int128 value = isUnsigned ? static_cast<__int128>(clang_getEnumConstantDeclUnsignedValue(c))
                                          : static_cast<__int128>(clang_getEnumConstantDeclValue(c));
        found(integer(name, value, false, false), name, "");
        return true;
    });
}

void Constants::collect(CXTranslationUnit unit) {
    const CXCursor root = clang_getTranslationUnitCursor(unit);
    std::vector<CXCursor> enums;
    Clang::children(root, [&](CXCursor c) {
        const CXCursorKind kind = clang_getCursorKind(c);
        if (kind == CXCursor_MacroDefinition) {
            if (clang_Cursor_isMacroFunctionLike(c) || clang_Cursor_isMacroBuiltin(c))
                return true;
            const std::string name = Clang::spelling(c);
            if (name.empty() || name[0] == '_' || !m_filter.accepts(Clang::fileOf(c)))
                return true;
            const std::vector<std::string> body = Clang::macroBody(unit, c);
            if (body.size() == 1 && !body[0].empty() &&
                (std::isalpha(static_cast<unsigned char>(body[0][0])) || body[0][0] == '_'))
                m_renames[name] = body[0];
            if (body.empty() || !balanced(body))
                return true;
            bool hex = false;
            for (const std::string& t : body)
                if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
                    hex = true;
            // A later #define of the same name wins, as in the compiler.
            if (m_macroNames.insert(name).second)
                m_macros.push_back({name, hex});
            else
                for (Candidate& m : m_macros)
                    if (m.name == name)
                        m.hex = hex;
        } else if (kind == CXCursor_EnumDecl && m_filter.accepts(Clang::fileOf(c))) {
            enums.push_back(c);
        }
        return true;
    });
    for (CXCursor e : enums)
        addEnumerators(e);
}

std::string Constants::evaluationSource() const {
    std::string source;
    for (std::size_t i = 0; i < m_macros.size(); ++i)
        source += "__auto_type " + std::string(VariablePrefix) + std::to_string(i) + " = (" +
                  m_macros[i].name + ");\n";
    return source;
}

void Constants::evaluate(CXTranslationUnit evaluationUnit) {
    const CXCursor root = clang_getTranslationUnitCursor(evaluationUnit);
    const std::string prefix = VariablePrefix;
    std::vector<bool> done(m_macros.size());
    Clang::children(root, [&](CXCursor c) {
        if (clang_getCursorKind(c) != CXCursor_VarDecl)
            return true;
        const std::string var = Clang::spelling(c);
        if (var.rfind(prefix, 0) != 0)
            return true;
        const std::size_t index = std::stoul(var.substr(prefix.size()));
        if (index >= m_macros.size() || done[index])
            return true;
        done[index] = true;
        const Candidate& m = m_macros[index];
        if (clang_isInvalidDeclaration(c)) {
            m_leftOut["constant: not a value"].push_back(m.name);
            return true;
        }
        const CXType type = clang_getCanonicalType(clang_getCursorType(c));
        if (isIntegerKind(type.kind)) {
            Clang::Eval e(clang_Cursor_Evaluate(c));
            if (!e || clang_EvalResult_getKind(e.get()) != CXEval_Int) {
                m_leftOut["constant: not constant"].push_back(m.name);
                return true;
            }
            const __int128 value = clang_EvalResult_isUnsignedInt(e.get())
                                       ? static_cast<__int128>(clang_EvalResult_getAsUnsigned(e.get()))
                                       : static_cast<__int128>(clang_EvalResult_getAsLongLong(e.get()));
            found(integer(m.name, value, m.hex, false), m.name, "");
        } else if (type.kind == CXType_Float || type.kind == CXType_Double) {
            Clang::Eval e(clang_Cursor_Evaluate(c));
            if (!e || clang_EvalResult_getKind(e.get()) != CXEval_Float) {
                m_leftOut["constant: not constant"].push_back(m.name);
                return true;
            }
            found(floating(m.name, clang_EvalResult_getAsDouble(e.get()), type.kind == CXType_Float), m.name,
                  "constant: not finite");
        } else if (type.kind == CXType_Pointer) {
            const CXType pointee = clang_getCanonicalType(clang_getPointeeType(type));
            if (pointee.kind == CXType_Char_S || pointee.kind == CXType_Char_U) {
                // The literal as written: libclang does not evaluate a string
                // inside the parentheses, but spells it.
                const CXCursor literal = stringLiteralIn(c);
                if (!clang_Cursor_isNull(literal)) {
                    const std::optional<std::string> value = literalText(Clang::spelling(literal));
                    found(value ? text(m.name, *value) : std::nullopt, m.name,
                          "constant: string with a quote, an apostrophe, an escape or a control character");
                    return true;
                }
            }
            if (pointee.kind == CXType_WChar || pointee.kind == CXType_UShort) {
                m_leftOut["constant: wide string"].push_back(m.name);
                return true;
            }
            CXCursor init = clang_getNullCursor();
            Clang::children(c, [&](CXCursor child) {
                if (clang_isExpression(clang_getCursorKind(child)))
                    init = child;
                return true;
            });
            const CXCursor inner = clang_Cursor_isNull(init) ? init : integerInside(init);
            Clang::Eval e(clang_Cursor_isNull(inner) ? nullptr : clang_Cursor_Evaluate(inner));
            if (!e || clang_EvalResult_getKind(e.get()) != CXEval_Int) {
                m_leftOut["constant: address of an object"].push_back(m.name);
                return true;
            }
            const std::int64_t value = clang_EvalResult_getAsLongLong(e.get());
            found(integer(m.name, value, m.hex, true, m_x86), m.name, "");
        } else {
            m_leftOut["constant: not a number or a string"].push_back(m.name);
        }
        return true;
    });
}

void Constants::finish(Declarations& out) {
    for (const VbaConstant& c : m_constants) {
        if (m_x86 && (c.type == "LongLong" || c.value.back() == '^'))
            m_leftOut["constant: a 64-bit value, declared for 64-bit Office only"].push_back(c.name);
        else
            out.constants.push_back(c);
    }
    for (auto& [why, names] : m_leftOut)
        for (const std::string& n : names)
            out.leftOut[why].push_back(n);
}
