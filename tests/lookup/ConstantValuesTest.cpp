// Constants by their value: the evaluator, one declaration at a time against
// a small store; reading a query as a number; the order of value matches;
// and the real declaration file read in the all-forms reading.
#include "convert/ConversionRun.h"
#include "lookup/ConstantValues.h"
#include "lookup/StoreNames.h"
#include "lookup/ValueQuery.h"
#include "store/ProgramStore.h"
#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>

// Failures show the text, not its bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using ConstantValues::Problem;
using Type = ConstantValue::Type;

namespace {

// A constants declaration with only category, name and text set; the other fields keep their
// defaults.
Declaration constant(const QString& name, const QString& text) {
    Declaration d;
    d.category = Category::Constants;
    d.name = name;
    d.text = text;
    return d;
}

// Indexes by the enumerator's integer value, so this table must follow Type's order, Boolean first
// and String last.
const char* typeName(Type t) {
    static const char* const names[] = {"Boolean",  "Byte",   "Integer", "Long",  "LongLong",
                                        "Currency", "Single", "Double",  "String"};
    return names[static_cast<int>(t)];
}

// "Integer -32768", or "Long 1, Long 2" for a declaration of two values.
QString shown(const ConstantValues::Outcome& o) {
    // Prints each value as its type name and decimal form, joined by commas for a declaration that
    // gives several values.
    QStringList all;
    for (const ConstantValue& v : o.values)
        all << QString::fromLatin1(typeName(v.type)) + QLatin1Char(' ') + v.decimal();
    return all.join(QStringLiteral(", "));
}

// What every case may refer to.
std::vector<Declaration> store() {
    // These names set up the reference cases. TWICE has two declarations, while SAME and same
    // differ only in case and give one value. CYC1 and CYC2 refer to each other. GROUPED has a
    // value in each #If branch while ONE_BRANCH has a single branch. FN uses a function call, and
    // the last two are non-ASCII names.
    return {
        constant("A", "Public Const A = 1"),
        constant("B", "Public Const B = A + 1"),
        constant("TWICE", "Public Const TWICE = 1"),
        constant("TWICE", "Public Const TWICE = 2"),
        constant("SAME", "Const SAME = 3"),
        constant("same", "Const same = 3 ' a second declaration of one value, in another case"),
        constant("CYC1", "Const CYC1 = CYC2 + 1"),
        constant("CYC2", "Const CYC2 = CYC1"),
        constant("S1", "Const S1 = \"ab\""),
        constant("GROUPED", "#If Win64 Then\r\nConst GROUPED = 8\r\n#Else\r\nConst GROUPED = 4\r\n#End If"),
        constant("ONE_BRANCH", "#If Win64 Then\r\nPublic Const ONE_BRANCH = &H10&\r\n#End If"),
        constant("FN", "Const FN = Chr$(0)"),
        constant("漢字", "Const 漢字 = 8"),
        constant("Ｗｉｄｅ", "Const Ｗｉｄｅ = 9"),
    };
}

// One declaration of X with the value and problem expected for it; PrintTo makes googletest show
// the declaration text for a failing case.
struct EvalCase {
    const char* text;  // the declaration of X
    const char* value; // as shown() gives it; empty for none
    Problem problem = Problem::None;
    friend void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.text; }
};

class Evaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(Evaluation, GivesTheValueVbaGives) {
    // X goes last, so its outcome is the last one; evaluate gives one outcome per declaration, in
    // input order.
    std::vector<Declaration> all = store();
    all.push_back(constant("X", QString::fromUtf8(GetParam().text)));
    const std::vector<ConstantValues::Outcome> outcomes = ConstantValues::evaluate(all);
    ASSERT_EQ(outcomes.size(), all.size());
    EXPECT_EQ(shown(outcomes.back()), QString::fromUtf8(GetParam().value));
    EXPECT_EQ(outcomes.back().problem, GetParam().problem);
}

// An unsuffixed decimal takes the smallest type that holds it: 5 is Integer, 40000 Long,
// 3000000000 Double. -32768 is Long because the minus applies to 32768, already a Long. Hex and
// octal fill the type's bits, so &H8000 is Integer -32768 and &HFFFF is -1, while an & suffix
// keeps 32768 positive as a Long. A suffix too small for the value gives Overflow.
INSTANTIATE_TEST_SUITE_P(
    Literals, Evaluation,
    ::testing::Values(
        EvalCase{"Const X = 5", "Integer 5"}, EvalCase{"Const X = 40000", "Long 40000"},
        EvalCase{"Const X = 3000000000", "Double 3000000000"}, EvalCase{"Const X = -32768", "Long -32768"},
        EvalCase{"Const X = &H7FFF", "Integer 32767"}, EvalCase{"Const X = &H8000", "Integer -32768"},
        EvalCase{"Const X = &HFFFF", "Integer -1"}, EvalCase{"Const X = &H8000&", "Long 32768"},
        EvalCase{"Const X = &H8000%", "Integer -32768"}, EvalCase{"Const X = &H10000", "Long 65536"},
        EvalCase{"Const X = &H80000000", "Long -2147483648"}, EvalCase{"Const X = &hffffffff&", "Long -1"},
        EvalCase{"Const X = &H100000000", "LongLong 4294967296"},
        EvalCase{"Const X = &HFFFFFFFFFFFFFFFF", "LongLong -1"}, EvalCase{"Const X = &H1^", "LongLong 1"},
        EvalCase{"Const X = &O17", "Integer 15"}, EvalCase{"Const X = &17", "Integer 15"},
        EvalCase{"Const X = &O177777", "Integer -1"}, EvalCase{"Const X = &O177777&", "Long 65535"},
        EvalCase{"Const X = 5%", "Integer 5"}, EvalCase{"Const X = 5&", "Long 5"},
        EvalCase{"Const X = 5^", "LongLong 5"}, EvalCase{"Const X = 5@", "Currency 5"},
        EvalCase{"Const X = 1.25@", "Currency 1.25"}, EvalCase{"Const X = 1.5!", "Single 1.5"},
        EvalCase{"Const X = 1.5#", "Double 1.5"}, EvalCase{"Const X = 5#", "Double 5"},
        EvalCase{"Const X = .5", "Double 0.5"}, EvalCase{"Const X = 1E3", "Double 1000"},
        EvalCase{"Const X = 1.", "Double 1"}, EvalCase{"Const X = 1.5E+2!", "Single 150"},
        EvalCase{"Const X = 25D-1", "Double 2.5"}, EvalCase{"Const X = 40000%", "", Problem::Overflow},
        EvalCase{"Const X = 3000000000&", "", Problem::Overflow},
        EvalCase{"Const X = &H10000%", "", Problem::Overflow},
        EvalCase{"Const X = &H100000000&", "", Problem::Overflow},
        EvalCase{"Const X = &H10000000000000000", "", Problem::Overflow},
        EvalCase{"Const X = True", "Boolean -1"},
        EvalCase{"Const X = \"say \"\"hi\"\"\"", "String \"say \"\"hi\"\"\""}));

// A declared type converts the value with halves to even, 2.5 to 2 and 3.5 to 4, and overflows
// when the value does not fit. LongPtr comes out as LongLong. Date and text-to-number conversions
// are reported as unsupported.
INSTANTIATE_TEST_SUITE_P(DeclaredType, Evaluation,
                         ::testing::Values(EvalCase{"Const X As Long = &H8000", "Long -32768"},
                                           EvalCase{"Const X& = &H8000", "Long -32768"},
                                           EvalCase{"Public Const X As LongPtr = &H8000&", "LongLong 32768"},
                                           EvalCase{"Const X As Integer = 40000", "", Problem::Overflow},
                                           EvalCase{"Const X As Byte = 256", "", Problem::Overflow},
                                           EvalCase{"Const X As Long = &H100000000", "", Problem::Overflow},
                                           EvalCase{"Const X As Integer = 2.5", "Integer 2"},
                                           EvalCase{"Const X As Integer = 3.5", "Integer 4"},
                                           EvalCase{"Const X As Integer = -2.5", "Integer -2"},
                                           EvalCase{"Const X As Double = 1", "Double 1"},
                                           EvalCase{"Const X As Boolean = 5", "Boolean -1"},
                                           EvalCase{"Const X As Currency = 0.00005", "Currency 0"},
                                           EvalCase{"Const X$ = \"s\"", "String \"s\""},
                                           EvalCase{"Const X As Date = 1", "", Problem::Unsupported},
                                           EvalCase{"Const X As Long = \"5\"", "", Problem::Unsupported}));

INSTANTIATE_TEST_SUITE_P(
    Operators, Evaluation,
    ::testing::Values(
        EvalCase{"Const X = 1 + 2 * 3", "Integer 7"}, EvalCase{"Const X = (1 + 2) * 3", "Integer 9"},
        EvalCase{"Const X = 30000 + 30000", "", Problem::Overflow},
        EvalCase{"Const X = 30000 + 30000&", "Long 60000"},
        EvalCase{"Const X = &H7FFFFFFF + 1", "", Problem::Overflow},
        EvalCase{"Const X = &H7FFFFFFFFFFFFFFF + 1", "", Problem::Overflow},
        EvalCase{"Const X = -&H8000", "", Problem::Overflow},
        EvalCase{"Const X = 2 ^ 31", "Double 2147483648"}, EvalCase{"Const X = -2 ^ 2", "Double -4"},
        EvalCase{"Const X = 2 ^ -1", "Double 0.5"}, EvalCase{"Const X = 2 ^ 3 ^ 2", "Double 64"},
        EvalCase{"Const X = 10 / 4", "Double 2.5"}, EvalCase{"Const X = 1 / 3", "Double 0.333333333333333"},
        EvalCase{"Const X = 1E+20 * 5", "Double 5E+20"}, EvalCase{"Const X = 1! / 3", "Single 0.3333333"},
        EvalCase{"Const X = 1.5! * 2", "Single 3"}, EvalCase{"Const X = 1.5! * 2&", "Double 3"},
        EvalCase{"Const X = 1@ + 2", "Currency 3"}, EvalCase{"Const X = 7 \\ 2", "Integer 3"},
        EvalCase{"Const X = -7 \\ 2", "Integer -3"}, EvalCase{"Const X = 7 \\ -2", "Integer -3"},
        EvalCase{"Const X = 7 Mod -3", "Integer 1"}, EvalCase{"Const X = -7 Mod 3", "Integer -1"},
        EvalCase{"Const X = 7.5 \\ 2", "Long 4"}, EvalCase{"Const X = 6.5 Mod 4", "Long 2"},
        EvalCase{"Const X = 5 + 7 Mod 4", "Integer 8"}, EvalCase{"Const X = 8 \\ 2 * 2", "Integer 2"},
        EvalCase{"Const X = &H8000 \\ -1", "", Problem::Overflow},
        EvalCase{"Const X = 1 / 0", "", Problem::DivisionByZero},
        EvalCase{"Const X = 1 \\ 0", "", Problem::DivisionByZero},
        EvalCase{"Const X = 5 Mod 0.4", "", Problem::DivisionByZero},
        EvalCase{"Const X = 0 ^ -1", "", Problem::DivisionByZero}, EvalCase{"Const X = Not 0", "Integer -1"},
        EvalCase{"Const X = Not &HFFFF0000", "Long 65535"}, EvalCase{"Const X = Not 1.5", "Long -3"},
        EvalCase{"Const X = Not True", "Boolean 0"}, EvalCase{"Const X = &HF0 And &H3C", "Integer 48"},
        EvalCase{"Const X = &HF0 Or &HF", "Integer 255"}, EvalCase{"Const X = 5 Xor 3", "Integer 6"},
        EvalCase{"Const X = 5 Eqv 3", "Integer -7"}, EvalCase{"Const X = 0 Imp 0", "Integer -1"},
        EvalCase{"Const X = 2.5 Or 1&", "Long 3"}, EvalCase{"Const X = 1 Or 2 And 0", "Integer 1"},
        EvalCase{"Const X = 1 = 1", "Boolean -1"}, EvalCase{"Const X = 2 < 1", "Boolean 0"},
        EvalCase{"Const X = 1 <> 1.5", "Boolean -1"}, EvalCase{"Const X = Not 1 = 2", "Boolean -1"},
        EvalCase{"Const X = 1 + 2 = 3 And 4", "Integer 4"}, EvalCase{"Const X = True + True", "Integer -2"},
        EvalCase{"Const X = \"ab\" & \"c\"", "String \"abc\""},
        EvalCase{"Const X = \"a\" & 1", "String \"a1\""},
        EvalCase{"Const X = \"ab\" + \"c\"", "String \"abc\""},
        EvalCase{"Const X = \"a\" < \"b\"", "Boolean -1"},
        EvalCase{"Const X = S1 & vbCrLf", "String \"ab\r\n\""},
        EvalCase{"Const X = \"a\" + 1", "", Problem::Unsupported},
        EvalCase{"Const X = vbObjectError + 1", "Long -2147221503"}));

// Names match ignoring case, full-width letters included, so 漢字 + ｗｉｄｅ is 8 + 9 = 17. A suffix on
// a reference must fit the constant's type: ONE_BRANCH is Long 16, so ONE_BRANCH& works, but B is
// Integer, so B& does not. Two declarations or branch values give SeveralValues, and a name that
// leads back to itself gives Cycle. A failing branch keeps the other branch's value and still
// reports its problem.
INSTANTIATE_TEST_SUITE_P(
    References, Evaluation,
    ::testing::Values(
        EvalCase{"Const X = B * 10", "Integer 20"}, EvalCase{"Const X = ONE_BRANCH& + 1", "Long 17"},
        EvalCase{"Const X = B& + 1", "", Problem::Unsupported}, EvalCase{"Const X = (((b)))", "Integer 2"},
        EvalCase{"Const X = SAME", "Integer 3"}, EvalCase{"Const X = 漢字 + ｗｉｄｅ", "Integer 17"},
        EvalCase{"Const X = TWICE", "", Problem::SeveralValues},
        EvalCase{"Const X = GROUPED", "", Problem::SeveralValues},
        EvalCase{"Const X = ONE_BRANCH - 1", "Long 15"}, EvalCase{"Const X = CYC1", "", Problem::Cycle},
        EvalCase{"Const X = X + 1", "", Problem::Cycle},
        EvalCase{"Const X = MISSING", "", Problem::UnknownName},
        EvalCase{"Const X = FN", "", Problem::Unsupported},
        EvalCase{"Const X = Chr$(0)", "", Problem::Unsupported},
        EvalCase{"Const X = #1/1/2000#", "", Problem::Unsupported},
        EvalCase{"Const X = 1 +", "", Problem::Unsupported},
        EvalCase{"Const X = (1", "", Problem::Unsupported}, EvalCase{"Const Y% = 6, X = 7", "Integer 7"},
        EvalCase{"Const X% = 6, Y = 7", "Integer 6"}, EvalCase{"Public Const X = &H10 ' = 17", "Integer 16"},
        EvalCase{"Global  Const X& = A: Const Y = 2", "Long 1"},
        EvalCase{"Private Const X = 1 + _\r\n    2", "Integer 3"},
        EvalCase{"#If Win64 Then\r\nConst X As LongLong = 1\r\n#Else\r\nConst X As Long = 1\r\n#End If",
                 "LongLong 1, Long 1"},
        EvalCase{"#If Win64 Then\r\nConst X = 1\r\n#Else\r\nConst X = 1 / 0\r\n#End If", "Integer 1",
                 Problem::DivisionByZero},
        EvalCase{"Const Y = 1", "", Problem::NotDeclared}));

// Indexes are positions in store(). The two TWICE declarations keep 1 and 2 each, GROUPED gives
// both branch values, and both members of the cycle are marked.
TEST(Evaluation, EachDeclarationOfANameKeepsItsOwnValues) {
    const std::vector<ConstantValues::Outcome> o = ConstantValues::evaluate(store());
    EXPECT_EQ(shown(o[2]), QStringLiteral("Integer 1"));            // TWICE
    EXPECT_EQ(shown(o[3]), QStringLiteral("Integer 2"));            // TWICE again
    EXPECT_EQ(shown(o[9]), QStringLiteral("Integer 8, Integer 4")); // GROUPED
    EXPECT_EQ(o[6].problem, Problem::Cycle);
    EXPECT_EQ(o[7].problem, Problem::Cycle);
}

// A chain far longer than any stack would take, declared last link first,
// and an expression nested as deep.
TEST(Evaluation, ALongChainAndDeepNestingCostNoStack) {
    const int n = 100000;
    std::vector<Declaration> chain;
    // Built from the top down, so each C_i refers to C_{i-1}, which is declared after it. C_i
    // comes to i + 1, so the first entry, C99999, must be 100000, a Long because C0 is 1&.
    for (int i = n - 1; i > 0; --i)
        chain.push_back(
            constant(QStringLiteral("C%1").arg(i), QStringLiteral("Const C%1 = C%2 + 1").arg(i).arg(i - 1)));
    chain.push_back(constant("C0", "Const C0 = 1&"));
    // DEEP wraps -1 in 100000 pairs of brackets.
    chain.push_back(constant("DEEP", "Const DEEP = " + QString(n, QLatin1Char('(')) + "-1" +
                                         QString(n, QLatin1Char(')'))));
    const std::vector<ConstantValues::Outcome> o = ConstantValues::evaluate(chain);
    EXPECT_EQ(shown(o.front()), QStringLiteral("Long %1").arg(n));
    EXPECT_EQ(shown(o.back()), QStringLiteral("Integer -1"));
}

TEST(ConstantValue, HexIsTheTwosComplementVbaReadsBack) {
    const auto value = [](Type t, std::int64_t v) {
        ConstantValue c;
        c.type = t;
        c.integer = v;
        return c;
    };
    // Hex writes the value's two's complement in the type's width and adds & or ^ where the same
    // digits would read back as a narrower type. Long 32768 needs &H8000&, since &H8000 alone
    // reads as Integer -32768, while &H20019 is already too large for an Integer. Sixteen digits
    // can only be a LongLong, so -1 carries no suffix.
    EXPECT_EQ(value(Type::Integer, -32768).hex(), QStringLiteral("&H8000"));
    EXPECT_EQ(value(Type::Long, 32768).hex(), QStringLiteral("&H8000&"));
    EXPECT_EQ(value(Type::Long, 131097).hex(), QStringLiteral("&H20019"));
    EXPECT_EQ(value(Type::Long, -2147024891).hex(), QStringLiteral("&H80070005"));
    EXPECT_EQ(value(Type::LongLong, 2147483648).hex(), QStringLiteral("&H80000000^"));
    EXPECT_EQ(value(Type::LongLong, -1).hex(), QStringLiteral("&HFFFFFFFFFFFFFFFF"));
    // A Currency value has no hex form, so hex() gives an empty optional.
    EXPECT_FALSE(value(Type::Currency, 10000).hex());
}

// --- Queries -----------------------------------------------------------------

struct ReadCase {
    const char* query;
    std::optional<std::int64_t> integer; // nothing: not a number, or not an integer
    std::optional<double> real = std::nullopt;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.query; }
};

class QueryReading : public ::testing::TestWithParam<ReadCase> {};

// A case expects an integer, a non-integer real, or neither, in which case read must return
// nothing.
TEST_P(QueryReading, ReadsAsVbaOrCWouldRead) {
    const std::optional<ValueQuery::Number> n = ValueQuery::read(QString::fromUtf8(GetParam().query));
    if (GetParam().integer) {
        ASSERT_TRUE(n && n->integral);
        EXPECT_EQ(n->integer, *GetParam().integer);
    } else if (GetParam().real) {
        ASSERT_TRUE(n && !n->integral);
        EXPECT_EQ(n->real, *GetParam().real);
    } else {
        EXPECT_FALSE(n);
    }
}

// Reading trims ASCII and ideographic spaces and takes full-width digits. &H reads as a VBA
// literal, 16 bits without a suffix, so &HFFFF is -1 and -&H8000 overflows to nothing. C's 0x form
// is unsigned and takes u and l suffixes, so 0x80070005 is positive, and a value past the int64
// range becomes a real. Trailing text, comments, quotes and True are not numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryReading,
    ::testing::Values(
        ReadCase{"5", 5}, ReadCase{" 5\t", 5}, ReadCase{"\u3000５\u3000", 5},
        ReadCase{"-2147024891", -2147024891}, ReadCase{"&H80070005", -2147024891},
        ReadCase{"&h80070005", -2147024891}, ReadCase{"&HFFFF", -1}, ReadCase{"&HFFFF&", 65535},
        ReadCase{"-&H10", -16}, ReadCase{"+7", 7}, ReadCase{"0x80070005", 2147942405},
        ReadCase{"0XFFFFul", 65535}, ReadCase{"2147483648", 2147483648}, ReadCase{"1.5", std::nullopt, 1.5},
        ReadCase{"0xFFFFFFFFFFFFFFFF", std::nullopt, 18446744073709551615.0}, ReadCase{"abc", std::nullopt},
        ReadCase{"", std::nullopt}, ReadCase{"5 6", std::nullopt}, ReadCase{"5 ' five", std::nullopt},
        ReadCase{"0x", std::nullopt}, ReadCase{"0x8007000G", std::nullopt}, ReadCase{"&H", std::nullopt},
        ReadCase{"True", std::nullopt}, ReadCase{"-&H8000", std::nullopt}, ReadCase{"\"5\"", std::nullopt}));

// The family comes from the name: ERROR_ gives Win32 errors, and E_, a prefix followed by _E_, or
// exactly S_OK or S_FALSE give HRESULTs. STATUS_ gives NTSTATUS, and anything else, S_OKAY
// included, is Other.
TEST(ValueQuery, FamiliesByName) {
    using F = ValueQuery::Family;
    EXPECT_EQ(ValueQuery::family(u"ERROR_ACCESS_DENIED"), F::Win32Error);
    EXPECT_EQ(ValueQuery::family(u"E_ACCESSDENIED"), F::HResult);
    EXPECT_EQ(ValueQuery::family(u"CO_E_NOTINITIALIZED"), F::HResult);
    EXPECT_EQ(ValueQuery::family(u"DISP_E_EXCEPTION"), F::HResult);
    EXPECT_EQ(ValueQuery::family(u"S_OK"), F::HResult);
    EXPECT_EQ(ValueQuery::family(u"S_FALSE"), F::HResult);
    EXPECT_EQ(ValueQuery::family(u"STATUS_ACCESS_DENIED"), F::NtStatus);
    EXPECT_EQ(ValueQuery::family(u"SE_ERR_FNF"), F::Other);
    EXPECT_EQ(ValueQuery::family(u"S_OKAY"), F::Other);
}

// A list in the name list's order, as load gives it.
std::vector<ConstantValues::Valued> valuedList() {
    // Sorted by name like the name list, with one constant for each case to be found; IDs are
    // positions counted from 1.
    const std::vector<Declaration> declarations = {
        constant("A_FIVE", "Const A_FIVE = 5"),
        constant("CO_E_FIVE", "Const CO_E_FIVE = 5&"),
        constant("E_ACCESSDENIED", "Const E_ACCESSDENIED = &H80070005"),
        constant("ERROR_ACCESS_DENIED", "Const ERROR_ACCESS_DENIED = 5"),
        constant("ERROR_ACCESS_DENIED", "Const ERROR_ACCESS_DENIED = 5&"),
        constant("ERROR_FILE_NOT_FOUND", "Const ERROR_FILE_NOT_FOUND = 2"),
        constant("MASK", "Const MASK = &HFFFF&"),
        constant("MINUS_ONE", "Const MINUS_ONE = -1"),
        constant("PTR", "#If Win64 Then\r\nConst PTR = 8\r\n#Else\r\nConst PTR = 5\r\n#End If"),
        constant("STATUS_FIVE", "Const STATUS_FIVE = 5"),
        constant("TEXT_FIVE", "Const TEXT_FIVE = \"5\""),
        constant("TWO_POW_31", "Const TWO_POW_31 = 2 ^ 31"),
        constant("UINT_MAX", "Const UINT_MAX = 4294967295^"),
        constant("ZZ_FIVE", "Const ZZ_FIVE = 5.0"),
    };
    const std::vector<ConstantValues::Outcome> outcomes = ConstantValues::evaluate(declarations);
    std::vector<ConstantValues::Valued> list;
    // Outcomes are in input order, so the i-th outcome belongs to the i-th declaration, ID i + 1.
    for (std::size_t i = 0; i < declarations.size(); ++i)
        list.push_back({static_cast<std::int32_t>(i + 1), declarations[i].name, outcomes[i]});
    return list;
}

struct FindCase {
    const char* query;
    const char* expected; // NAME=VALUE, in order
    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.query; }
};

class ValueFinding : public ::testing::TestWithParam<FindCase> {};

TEST_P(ValueFinding, ListsErrorFamiliesFirst) {
    const std::vector<ConstantValues::Valued> list = valuedList();
    const std::optional<ValueQuery::Number> n = ValueQuery::read(QString::fromUtf8(GetParam().query));
    ASSERT_TRUE(n);
    QStringList found;
    // index points back into list, and value is the one of the declaration's values that matched.
    for (const ValueQuery::Match& m : ValueQuery::find(list, *n))
        found << list[m.index].name + QLatin1Char('=') + m.value.decimal();
    EXPECT_EQ(found.join(QLatin1Char(' ')), QString::fromUtf8(GetParam().expected));
}

// Win32 errors come first, then HRESULTs, then NTSTATUS, then the rest in list order; TEXT_FIVE is
// text and never matches a number. An HRESULT whose high word is 0x8007 also finds the Win32 error
// in its low word. Values match as 32-bit patterns as well, so -1 finds UINT_MAX and -2147483648
// finds 2 ^ 31.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueFinding,
    ::testing::Values(
        FindCase{"5", "ERROR_ACCESS_DENIED=5 ERROR_ACCESS_DENIED=5 CO_E_FIVE=5 STATUS_FIVE=5 A_FIVE=5 PTR=5 "
                      "ZZ_FIVE=5"},
        FindCase{"&H80070005", "ERROR_ACCESS_DENIED=5 ERROR_ACCESS_DENIED=5 E_ACCESSDENIED=-2147024891"},
        FindCase{"0x80070005", "ERROR_ACCESS_DENIED=5 ERROR_ACCESS_DENIED=5 E_ACCESSDENIED=-2147024891"},
        FindCase{"-2147024891", "ERROR_ACCESS_DENIED=5 ERROR_ACCESS_DENIED=5 E_ACCESSDENIED=-2147024891"},
        FindCase{"&H80070002", "ERROR_FILE_NOT_FOUND=2"}, FindCase{"&HFFFF&", "MASK=65535"},
        FindCase{"&HFFFF", "MINUS_ONE=-1 UINT_MAX=4294967295"},
        FindCase{"-2147483648", "TWO_POW_31=2147483648"}, FindCase{"8", "PTR=8"}, FindCase{"12345", ""}));

// --- The real file -------------------------------------------------------------

class RealFile : public TestSupport::ProgramFixture {};

TEST_F(RealFile, KeyReadAndErrorFiveComeOutRight) {
    // The shared declaration file is converted into the store in the all-forms reading before its
    // constants are loaded.
    const QString source = TestSupport::sharedDeclarationFile();
    ASSERT_TRUE(QFileInfo::exists(source)) << source.toStdString();
    {
        ConversionRun run;
        run.run(source, ConversionRun::Reading::AllForms);
        ASSERT_TRUE(run.Converted);
        // The store is disconnected before load, which connects by itself and, as checked below,
        // disconnects again.
        gJet.Disconnect();
    }
    const std::vector<ConstantValues::Valued> list = ConstantValues::load(Lookup::standardTableNames());
    EXPECT_FALSE(gJet.isConnected());
    // In the order of the names index, declaration for declaration.
    const NameMatcher names = StoreNames::load(Lookup::standardTableNames());
    const std::vector<Declaration>& entries = names.entries(Category::Constants);
    ASSERT_EQ(entries.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        ASSERT_EQ(entries[i].id, list[i].id) << i;
    std::size_t valued = 0;
    for (const ConstantValues::Valued& c : list) {
        // Counts the declarations with at least one value; KEY_READ is checked in both its decimal
        // and its hex form.
        valued += !c.outcome.values.empty();
        if (c.name == QLatin1String("KEY_READ")) {
            ASSERT_EQ(c.outcome.values.size(), 1u);
            EXPECT_EQ(c.outcome.values[0].decimal(), QStringLiteral("131097"));
            EXPECT_EQ(c.outcome.values[0].hex(), QStringLiteral("&H20019"));
        }
    }
    // Nearly every constant of the file has a value; a drop shows a reading fault.
    EXPECT_GT(valued, list.size() * 95 / 100);
    // Lists the names found for a query, in match order; each query given here is a valid number,
    // so dereferencing read's result holds.
    const auto first = [&](const char* query) {
        const std::vector<ValueQuery::Match> found =
            ValueQuery::find(list, *ValueQuery::read(QString::fromLatin1(query)));
        QStringList names;
        for (const ValueQuery::Match& m : found)
            names << list[m.index].name;
        return names;
    };
    ASSERT_FALSE(first("5").isEmpty());
    // ERROR_ACCESS_DENIED leading the matches for 5 shows that the Win32 family comes first on the
    // real data as well.
    EXPECT_EQ(first("5").front(), QStringLiteral("ERROR_ACCESS_DENIED"));
    EXPECT_TRUE(first("&H80070005").contains(QStringLiteral("E_ACCESSDENIED")));
    EXPECT_TRUE(first("&H80070005").contains(QStringLiteral("ERROR_ACCESS_DENIED")));
}

} // namespace
