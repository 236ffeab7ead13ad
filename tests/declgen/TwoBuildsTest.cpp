// One file for 64-bit and 32-bit Office: what each build's VBA compiles of it.
#include "DeclgenFixture.h"

#include "ImportLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

using namespace DeclgenTest;

namespace {

const BothRun& twoRun() {
    // The 32-bit exports with their @N, as an i686 import library has them;
    // TwoOnly64 has none, TwoCdecl is __cdecl, TwoWrongBytes takes other
    // bytes than its declaration, TwoGetLongPtrA is a macro there.
    static const BothRun run =
        runBothFixture("twobuilds.h",
                       {"TwoTickCount", "TwoPointerSized", "TwoHalf", "TwoGetLongPtrA", "TwoGetLongA",
                        "TwoOnly64", "TwoCdecl", "TwoFromPoint", "TwoConsole", "TwoSpan", "TwoVariant",
                        "TwoSeek", "TwoCurrency", "TwoRead", "TwoTimed", "TwoWrongBytes", "TwoKey"},
                       {{"TwoTickCount", 0},
                        {"TwoPointerSized", 8},
                        {"TwoHalf", 4},
                        {"TwoGetLongA", 8},
                        {"TwoCdecl", -1},
                        {"TwoFromPoint", 8},
                        {"TwoConsole", 8},
                        {"TwoSpan", 16},
                        {"TwoVariant", 16},
                        {"TwoSeek", 16},
                        {"TwoCurrency", 8},
                        {"TwoRead", 8},
                        {"TwoTimed", 4},
                        {"TwoWrongBytes", 8},
                        {"TwoKey", 16}});
    return run;
}

struct Group {
    const char* label;
    std::vector<std::string> lines; // consecutive in the file
    friend void PrintTo(const Group& g, std::ostream* os) { *os << g.label; }
};

class TwoBuildsWritten : public ::testing::TestWithParam<Group> {};

TEST_P(TwoBuildsWritten, AsExpected) {
    const std::vector<std::string>& want = GetParam().lines;
    const std::vector<std::string>& have = twoRun().lines;
    auto at = have.begin();
    // The group's first line may stand before other groups: find the place
    // where all of it follows.
    for (; at != have.end(); ++at) {
        at = std::find(at, have.end(), want.front());
        if (at == have.end() || (have.end() - at >= static_cast<std::ptrdiff_t>(want.size()) &&
                                 std::equal(want.begin(), want.end(), at)))
            break;
    }
    ASSERT_NE(at, have.end()) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, TwoBuildsWritten,
    ::testing::Values(
        Group{"SixtyFourBitIntegerIsCurrencyOn32Bit",
              {"#If Win64 Then", "Declare PtrSafe Function TwoTickCount Lib \"fixture\" () As LongLong",
               "#Else", "Declare PtrSafe Function TwoTickCount Lib \"fixture\" () As Currency", "#End If"}},
        Group{"PointerSizedIntegersAreLongPtrOnBoth",
              {"Declare PtrSafe Function TwoPointerSized Lib \"fixture\" (ByVal value As LongPtr, ByVal "
               "lParam As "
               "LongPtr) As LongPtr"}},
        Group{"PointerSizedThroughPointerTypedefsAndMacros",
              {"Declare PtrSafe Function TwoKey Lib \"fixture\" (ByRef key As LongPtr, ByRef size As "
               "LongPtr, ByVal "
               "length As LongPtr, ByRef count As LongPtr) As Long"}},
        Group{"HalfPointerIsAGroup",
              {"#If Win64 Then",
               "Declare PtrSafe Function TwoHalf Lib \"fixture\" (ByVal half As Long) As Long", "#Else",
               "Declare PtrSafe Function TwoHalf Lib \"fixture\" (ByVal half As Integer) As Integer",
               "#End If"}},
        Group{"ExportedUnderAnotherNameOn32BitTakesAnAlias",
              {"#If Win64 Then",
               "Declare PtrSafe Function TwoGetLongPtrA Lib \"fixture\" (ByVal h As LongPtr, ByVal index As "
               "Long) "
               "As LongPtr",
               "#Else",
               "Declare PtrSafe Function TwoGetLongPtrA Lib \"fixture\" Alias \"TwoGetLongA\" (ByVal h As "
               "LongPtr, ByVal index As Long) As LongPtr",
               "#End If"}},
        Group{"NotExportedOn32BitIsInTheWin64BranchOnly",
              {"#If Win64 Then", "Declare PtrSafe Sub TwoOnly64 Lib \"fixture\" (ByVal h As LongPtr)",
               "#End If"}},
        Group{"CdeclOn32BitIsInTheWin64BranchOnly",
              {"#If Win64 Then",
               "Declare PtrSafe Function TwoCdecl Lib \"fixture\" (ByVal a As Long) As Long", "#End If"}},
        Group{"OtherStackBytesThanTheExportIsInTheWin64BranchOnly",
              {"#If Win64 Then",
               "Declare PtrSafe Function TwoWrongBytes Lib \"fixture\" (ByVal a As Long) As Long",
               "#End If"}},
        Group{"StructureByValueIsItsMembersOn32Bit",
              {"#If Win64 Then",
               "Declare PtrSafe Function TwoFromPoint Lib \"fixture\" (ByVal pt As LongLong) As LongPtr",
               "#Else",
               "Declare PtrSafe Function TwoFromPoint Lib \"fixture\" (ByVal pt_x As Long, ByVal pt_y As "
               "Long) As "
               "LongPtr",
               "#End If"}},
        Group{"SmallMembersShareTheirStackSlot",
              {"Declare PtrSafe Function TwoConsole Lib \"fixture\" (ByVal size As Long, ByVal h As LongPtr) "
               "As "
               "Long"}},
        Group{"LargerStructureByValueKeepsItsPaddingOnTheStack",
              {"#If Win64 Then",
               "Declare PtrSafe Function TwoSpan Lib \"fixture\" (ByRef span As SPAN) As Long", "#Else",
               "Declare PtrSafe Function TwoSpan Lib \"fixture\" (ByVal span_count As Long, ByVal "
               "span_Padding4 "
               "As Long, ByVal span_length As Double) As Long",
               "#End If"}},
        Group{"VariantByValueIsAVariantOn32Bit",
              {"#If Win64 Then",
               "Declare PtrSafe Function TwoVariant Lib \"fixture\" (ByRef v As VARIANT_) As Long", "#Else",
               "Declare PtrSafe Function TwoVariant Lib \"fixture\" (ByVal v As Variant) As Long",
               "#End If"}},
        Group{"LargeIntegerByValueIsTheInteger",
              {"#If Win64 Then",
               "Declare PtrSafe Function TwoSeek Lib \"fixture\" (ByVal h As LongPtr, ByVal distance As "
               "LongLong, "
               "ByRef newPointer As LARGE_INTEGER) As Long",
               "#Else",
               "Declare PtrSafe Function TwoSeek Lib \"fixture\" (ByVal h As LongPtr, ByVal distance As "
               "Currency, "
               "ByRef newPointer As LARGE_INTEGER) As Long",
               "#End If"}},
        Group{"CurrencyIsCurrencyOnBoth",
              {"Declare PtrSafe Function TwoCurrency Lib \"fixture\" (ByVal amount As Currency) As Long"}},
        Group{"UnionAsItsFirstAlternative",
              {"Type OVERLAPPED", "\tInternal As LongPtr", "\tInternalHigh As LongPtr", "\tOffset As Long",
               "\tOffsetHigh As Long", "\thEvent As LongPtr", "End Type"}},
        Group{"PaddingWhereCAlignsTo8On32Bit",
              {"#If Win64 Then", "Type TIMED", "\tid As Long", "\twhen As Double", "\thalf As Long",
               "End Type", "#Else", "Type TIMED", "\tid As Long", "\tPadding1(0 To 3) As Byte",
               "\twhen As Double", "\thalf As Integer", "\tPadding2(0 To 5) As Byte", "End Type", "#End If"}},
        Group{"SixtyFourBitConstantOn64BitOnly",
              {"#If Win64 Then", "Public Const TWO_BIG As LongLong = &H100000000^", "#End If"}}),
    [](const ::testing::TestParamInfo<Group>& info) { return std::string(info.param.label); });

TEST(TwoBuildsFixture, EveryTypeSitsWhereCPutsItOnBothBuilds) {
    const BothRun& run = twoRun();
    EXPECT_EQ(layoutDifferences(run.view64, run.runs.builds.x64, *run.runs.x64, false),
              std::vector<std::string>());
    EXPECT_EQ(layoutDifferences(run.view86, run.runs.builds.x86, *run.runs.x86, true),
              std::vector<std::string>());
}

// The bytes a 32-bit Declare line's arguments take, read from the line.
int stackBytesOf(const std::string& line) {
    const std::size_t open = line.find(" ("), close = line.rfind(')');
    int bytes = 0;
    static const std::regex Parameter(R"((ByVal|ByRef) \w+ As (\w+))");
    const std::string list = line.substr(open + 2, close - open - 2);
    for (std::sregex_iterator it(list.begin(), list.end(), Parameter), end; it != end; ++it) {
        const std::string how = (*it)[1], type = (*it)[2];
        if (how == "ByRef")
            bytes += 4;
        else if (type == "Variant")
            bytes += 16;
        else if (type == "Double" || type == "Currency")
            bytes += 8;
        else
            bytes += 4;
    }
    return bytes;
}

// Lines of a view: the Declare lines; the name the DLL exports (its Alias, else
// its name) and its library.
struct DeclareLine {
    std::string line, lib, exported;
};

std::vector<DeclareLine> declares(const std::vector<std::string>& view) {
    static const std::regex Declare(
        R"re(^Declare PtrSafe (?:Function|Sub) (\w+) Lib "([^"]+)"(?: Alias "([^"]+)")? \(.*)re");
    std::vector<DeclareLine> out;
    for (const std::string& l : view) {
        std::smatch m;
        if (std::regex_match(l, m, Declare))
            out.push_back({l, m[2], m[3].matched ? std::string(m[3]) : std::string(m[1])});
    }
    return out;
}

// The real headers and libraries, as the shipped file is made.

TEST(WindowsBothBuilds, EveryTypeSitsWhereCPutsItOnBothBuilds) {
    const BothRun& run = windowsBoth();
    for (const bool x86 : {false, true}) {
        const std::vector<std::string> problems =
            layoutDifferences(x86 ? run.view86 : run.view64, x86 ? run.runs.builds.x86 : run.runs.builds.x64,
                              x86 ? *run.runs.x86 : *run.runs.x64, x86);
        EXPECT_TRUE(problems.empty()) << (x86 ? "32-bit: " : "64-bit: ") << problems.size()
                                      << " differences, the first: " << problems.front();
    }
}

TEST(WindowsBothBuilds, The32BitViewHasNoLongLong) {
    static const std::regex LongLongLiteral(R"(&H[0-9A-F]+\^|\d\^)");
    for (const std::string& l : windowsBoth().view86) {
        if (l.empty() || l[0] == '\'')
            continue;
        EXPECT_EQ(l.find("LongLong"), std::string::npos) << l;
        EXPECT_FALSE(std::regex_search(l, LongLongLiteral)) << l;
    }
}

TEST(WindowsBothBuilds, The64BitViewHasNoPaddingItsLayoutDoesNotNeed) {
    EXPECT_EQ(needlessPadding(windowsBoth().view64, false), std::vector<std::string>());
}

TEST(WindowsBothBuilds, Every32BitDeclareTakesTheBytesOfItsExport) {
    // The oracle: the @N of the stdcall symbol in the i686 import libraries.
    std::map<std::pair<std::string, std::string>, std::set<int>> exported;
    for (const auto& [cName, entries] : ImportLibrary::readFolder(DECLGEN_MINGW_X86_LIB, true))
        for (const ImportEntry& e : entries)
            exported[{ImportLibrary::libName(e.dll), e.exportName}].insert(e.stackBytes);
    const std::vector<DeclareLine> lines = declares(windowsBoth().view86);
    EXPECT_GT(lines.size(), 8000u);
    for (const DeclareLine& d : lines) {
        const auto it = exported.find({d.lib, d.exported});
        ASSERT_NE(it, exported.end()) << d.line;
        EXPECT_TRUE(it->second.count(stackBytesOf(d.line))) << d.line;
    }
}

TEST(WindowsBothBuilds, NoLineIsLongerThanVbaTakes) {
    for (const std::string& l : windowsBoth().lines)
        EXPECT_LE(l.size(), 1023u) << l.substr(0, 80);
}

TEST(WindowsBothBuilds, TheLongKeywordListIsJoinedFromPieces) {
    const std::vector<std::string>& lines = windowsBoth().lines;
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("Public Const SQL_ODBC_KEYWORDS As String = \"ABSOLUTE,", 0) == 0;
    });
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(first->substr(first->size() - 4), " & _");
    EXPECT_EQ(first[1].substr(0, 2), "\t\"");
}

struct KnownPair {
    const char* name;
    std::vector<std::string> lines;
    friend void PrintTo(const KnownPair& k, std::ostream* os) { *os << k.name; }
};

class WindowsGroup : public ::testing::TestWithParam<KnownPair> {};

TEST_P(WindowsGroup, IsWrittenSo) {
    const std::vector<std::string>& want = GetParam().lines;
    const std::vector<std::string>& have = windowsBoth().lines;
    const auto at = std::search(have.begin(), have.end(), want.begin(), want.end());
    EXPECT_NE(at, have.end()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowsGroup,
    ::testing::Values(
        KnownPair{"GetTickCount64",
                  {"#If Win64 Then",
                   "Declare PtrSafe Function GetTickCount64 Lib \"kernel32\" () As LongLong", "#Else",
                   "Declare PtrSafe Function GetTickCount64 Lib \"kernel32\" () As Currency", "#End If"}},
        KnownPair{
            "GetWindowLongPtr",
            {"#If Win64 Then",
             "Declare PtrSafe Function GetWindowLongPtr Lib \"user32\" Alias \"GetWindowLongPtrA\" (ByVal "
             "hWnd As LongPtr, ByVal nIndex As Long) As LongPtr",
             "#Else",
             "Declare PtrSafe Function GetWindowLongPtr Lib \"user32\" Alias \"GetWindowLongA\" (ByVal hWnd "
             "As LongPtr, ByVal nIndex As Long) As LongPtr",
             "#End If"}},
        KnownPair{
            "SetClassLongPtrW",
            {"#If Win64 Then",
             "Declare PtrSafe Function SetClassLongPtrW Lib \"user32\" (ByVal hWnd As LongPtr, ByVal nIndex "
             "As Long, ByVal dwNewLong As LongPtr) As LongPtr",
             "#Else",
             "Declare PtrSafe Function SetClassLongPtrW Lib \"user32\" Alias \"SetClassLongW\" (ByVal hWnd "
             "As "
             "LongPtr, ByVal nIndex As Long, ByVal dwNewLong As LongPtr) As LongPtr",
             "#End If"}},
        KnownPair{
            "WindowFromPoint",
            {"#If Win64 Then",
             "Declare PtrSafe Function WindowFromPoint Lib \"user32\" (ByVal Point As LongLong) As LongPtr",
             "#Else",
             "Declare PtrSafe Function WindowFromPoint Lib \"user32\" (ByVal Point_x As Long, ByVal Point_y "
             "As Long) As LongPtr",
             "#End If"}},
        KnownPair{"OVERLAPPED",
                  {"Type OVERLAPPED", "\tInternal As LongPtr", "\tInternalHigh As LongPtr",
                   "\tOffset As Long", "\tOffsetHigh As Long", "\thEvent As LongPtr", "End Type"}},
        KnownPair{
            "WerReportCreate",
            {"Declare PtrSafe Function WerReportCreate Lib \"wer\" (ByVal pwzEventType As LongPtr, ByVal "
             "repType As Long, ByRef pReportInformation As WER_REPORT_INFORMATION, ByRef phReportHandle As "
             "LongPtr) As Long"}}),
    [](const ::testing::TestParamInfo<KnownPair>& info) { return std::string(info.param.name); });

} // namespace
