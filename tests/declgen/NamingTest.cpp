// Names, layouts and constants from a fixture with the awkward cases: a
// clash, an A/W pair, unions, bit fields, a callback, an 8-byte structure by
// value, packed structures.
#include "DeclgenFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace DeclgenTest;

namespace {

const std::vector<std::string> FeaturesImported{
    "FixGetInfoA", "FixGetInfoW",  "StartFix",  "RunFunction",
    "FixMixed",    "FixSelfNamed", "FixInline", "FixDeclaredThenDefined"};

const GeneratorRun& featuresRun() {
    static const GeneratorRun run = runFixture("features.h", FeaturesImported);
    return run;
}

struct Lines {
    const char* label;
    std::vector<std::string> lines; // consecutive in the file
    friend void PrintTo(const Lines& l, std::ostream* os) { *os << l.label; }
};

class Written : public ::testing::TestWithParam<Lines> {};

TEST_P(Written, AsExpected) {
    const std::vector<std::string>& want = GetParam().lines;
    const std::vector<std::string>& have = featuresRun().lines;
    const auto first = std::find(have.begin(), have.end(), want.front());
    ASSERT_NE(first, have.end()) << want.front();
    const std::vector<std::string> got(first,
                                       first + std::min<std::ptrdiff_t>(have.end() - first, want.size()));
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, Written,
    ::testing::Values(
        Lines{"AnsiHalfOfAPairTakesThePlainName",
              {"Declare PtrSafe Function FixGetInfo Lib \"fixture\" Alias \"FixGetInfoA\" (ByRef info As "
               "FIX_INFO, "
               "ByVal name As String) As Long"}},
        Lines{"WideHalfKeepsItsNameAndPassesAddresses",
              {"Declare PtrSafe Function FixGetInfoW Lib \"fixture\" (ByRef info As FIX_INFOW, ByVal name As "
               "LongPtr) As Long"}},
        Lines{"AnsiStructureTakesThePlainName",
              {"Type FIX_INFO", "\tcb As Long", "\tpszName As String", "End Type"}},
        Lines{"WideStructureKeepsItsW",
              {"Type FIX_INFOW", "\tcb As Long", "\tpszName As LongPtr", "End Type"}},
        // The callback is an address, the 8-byte structure goes by value as
        // a LongLong, a name ending in Function and a keyword get underscores.
        Lines{"CallbackPointByValueAndRenamedParameters",
              {"Declare PtrSafe Sub StartFix Lib \"fixture\" (ByVal callback As LongPtr, ByVal where As "
               "LongLong, "
               "ByVal lpfnFunction_ As Long, ByVal String_ As Long)"}},
        Lines{"SubNamedLikeFunctionKeepsTheReaderOnItsName",
              {"Declare PtrSafe Sub RunFunction_ Lib \"fixture\" Alias \"RunFunction\" ()"}},
        Lines{"PackedStructureByPointerIsAnAddress",
              {"Declare PtrSafe Function FixMixed Lib \"fixture\" (ByRef mixed As FIX_MIXED, ByVal packed As "
               "LongPtr) As Long"}},
        Lines{"UnionsBitFieldsArraysAndAnonymousRecords",
              {"Type FIX_MIXED", "\tkind As Integer", "\tvalue As LongLong", "\twhole As Long",
               "\tfirst_bits As Long", "\ttag As Byte", "\tlow As Long", "\twhere As FIX_POINT",
               "\tname(0 To 4) As Byte", "\tPadding1(0 To 2) As Byte", "\tinner_a As Integer",
               "\tinner_b As LongLong", "\tEnd_ As Long", "End Type"}},
        Lines{"ParameterNamedLikeItsFunction",
              {"Declare PtrSafe Function FixSelfNamed Lib \"fixture\" (ByVal url As String, ByVal "
               "FixSelfNamed_ "
               "As Long) As Long"}},
        Lines{"PackedStructureLaidOutAsVbaWould",
              {"Type FIX_PACK_NATURAL", "\ta As Long", "\tb As Long", "\tc As Integer", "\td As Integer",
               "End Type"}},
        Lines{"UnionAsArrayOfItsMostAlignedMember", {"Type FIX_UNION", "\td(0 To 1) As Double", "End Type"}},
        Lines{"ConstantClashingWithAFunction", {"Public Const STARTFIX_ As Long = 10"}},
        Lines{"EnumeratorNamedLikeAKeyword", {"Public Const Input_ As Long = 7"}}),
    [](const ::testing::TestParamInfo<Lines>& info) { return std::string(info.param.label); });

struct ConstantCase {
    const char* name;
    const char* line; // empty: left out
    friend void PrintTo(const ConstantCase& c, std::ostream* os) { *os << c.name; }
};

class Constant : public ::testing::TestWithParam<ConstantCase> {};

TEST_P(Constant, IsWrittenSo) {
    const ConstantCase& c = GetParam();
    EXPECT_EQ(featuresRun().lineStartingWith("Public Const " + std::string(c.name) + " "), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, Constant,
    ::testing::Values(ConstantCase{"FIX_TEXT", "Public Const FIX_TEXT As String = \"abc\""},
                      ConstantCase{"FIX_QUOTE", ""}, // the reader would cut the line at the apostrophe
                      ConstantCase{"FIX_HEX", "Public Const FIX_HEX As Long = &H8000&"},
                      ConstantCase{"FIX_SMALL_HEX", "Public Const FIX_SMALL_HEX As Long = &H7F"},
                      ConstantCase{"FIX_BITS", "Public Const FIX_BITS As Long = &H80000000"},
                      ConstantCase{"FIX_ALL", "Public Const FIX_ALL As Long = &HFFFFFFFF"},
                      ConstantCase{"FIX_BIG", "Public Const FIX_BIG As LongLong = &H100000000^"},
                      ConstantCase{"FIX_HUGE", "Public Const FIX_HUGE As LongLong = 5000000000^"},
                      ConstantCase{"FIX_NEG", "Public Const FIX_NEG As Long = -2"},
                      ConstantCase{"FIX_NEG_HEX", "Public Const FIX_NEG_HEX As Long = &H80000001"},
                      ConstantCase{"FIX_HANDLE", "Public Const FIX_HANDLE As LongPtr = -1"},
                      ConstantCase{"FIX_KEY", "Public Const FIX_KEY As LongPtr = &H80000002"},
                      ConstantCase{"FIX_FLOAT", "Public Const FIX_FLOAT As Double = 1.5"},
                      ConstantCase{"FIX_MIN_LONG", "Public Const FIX_MIN_LONG As Long = &H80000000"},
                      ConstantCase{"FIX_MIN_LONGLONG",
                                   "Public Const FIX_MIN_LONGLONG As LongLong = &H8000000000000000^"},
                      ConstantCase{"FIX_EXPR", "Public Const FIX_EXPR As Long = &H17F"},
                      ConstantCase{"FIX_ONE", "Public Const FIX_ONE As Long = 1"},
                      ConstantCase{"FIX_MINUS", "Public Const FIX_MINUS As Long = -1"},
                      ConstantCase{"FIX_MACRO", ""}, ConstantCase{"_FIX_PRIVATE", ""},
                      ConstantCase{"FIX_NOT_A_VALUE", ""}),
    [](const ::testing::TestParamInfo<ConstantCase>& info) {
        std::string n = info.param.name;
        return n[0] == '_' ? "Underscore" + n : n;
    });

TEST(Fixture, PackedStructuresAreLeftOutAndListed) {
    const GeneratorRun& run = featuresRun();
    EXPECT_EQ(run.lineStartingWith("Type FIX_PACKED"), "");
    EXPECT_EQ(run.lineStartingWith("Type FIX_PACK4"), "");
    const std::string header = run.text.substr(0, run.text.find("\r\n\r\n"));
    EXPECT_NE(header.find("FIX_PACKED"), std::string::npos);
    EXPECT_NE(header.find("FIX_PACK4"), std::string::npos);
    EXPECT_EQ(header.find("FIX_PACK_NATURAL"), std::string::npos);
}

TEST(Fixture, FunctionsDefinedInTheHeaderAreNeverDeclaredWithLib) {
    // Both are listed by the fixture's import library.
    EXPECT_EQ(featuresRun().text.find("FixInline"), std::string::npos);
    EXPECT_EQ(featuresRun().text.find("FixDeclaredThenDefined"), std::string::npos);
}

TEST(Fixture, ATypeNothingDeclaresStopsTheGenerator) {
    try {
        runFixture("unknown.h", {"KnownOnly", "UsesUnknown"});
        FAIL() << "the generator guessed a type";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("UsesUnknown"), std::string::npos) << e.what();
    }
}

TEST(Fixture, FunctionWithoutImportIsLeftOut) {
    EXPECT_EQ(featuresRun().text.find("FixNotImported"), std::string::npos);
}

TEST(Fixture, EveryTypeSitsWhereCPutsIt) {
    EXPECT_EQ(layoutDifferences(featuresRun()), std::vector<std::string>());
}

TEST(Fixture, TwoRunsGiveTheSameBytes) {
    const GeneratorRun again = runFixture("features.h", FeaturesImported);
    EXPECT_EQ(again.text, featuresRun().text);
}

} // namespace
