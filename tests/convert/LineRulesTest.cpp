#include "convert/LineRules.h"

#include <gtest/gtest.h>

using namespace LineRules;

namespace {

struct LineCase {
    const char* raw;
    bool inTypeBefore;
    // After cleaning; nullptr when the line is dropped before classifying.
    const char* cleaned;
    int lineClass;
    const char* name;
    bool inTypeAfter;
};

std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << '"' << c.raw << '"';
}

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, CleanClassifyName) {
    const LineCase& c = GetParam();
    const auto cleaned = clean(QString::fromUtf8(c.raw));
    if (!c.cleaned) {
        EXPECT_FALSE(cleaned.has_value());
        return;
    }
    ASSERT_TRUE(cleaned.has_value());
    EXPECT_EQ(*cleaned, QString::fromUtf8(c.cleaned));
    bool inType = c.inTypeBefore;
    const LineClass lc = ClassifyLine(*cleaned, inType);
    EXPECT_EQ(lc, c.lineClass);
    EXPECT_EQ(inType, c.inTypeAfter);
    EXPECT_EQ(ExtractName(*cleaned, lc), QString::fromUtf8(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(
        // The worked example.
        LineCase{"' Sample declarations", false, nullptr, 0, "", false},
        LineCase{
            "Declare Function lstrlen Lib \"kernel32\" Alias \"lstrlenA\" (ByVal lpString As String) As Long",
            false,
            "Declare Function lstrlen Lib \"kernel32\" Alias \"lstrlenA\" (ByVal lpString As String) As Long",
            0, "lstrlen", false},
        LineCase{"Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)", false,
                 "Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)", 0, "Sleep", false},
        LineCase{"", false, nullptr, 0, "", false},
        LineCase{"Public Const MAX_PATH = 260 ' longest path", false, "Public Const MAX_PATH = 260", 1,
                 "MAX_PATH", false},
        LineCase{"Type POINTAPI", false, "Type POINTAPI", 2, "POINTAPI", true},
        LineCase{"\tx As Long", true, "x As Long", 3, "", true},
        LineCase{"End Type", true, "End Type", 4, "", false},
        // Cleaning.
        LineCase{"   ", false, nullptr, 0, "", false},
        LineCase{"'only a comment", false, nullptr, 0, "", false},
        LineCase{"Public Const Q = \"it's\"", false, "Public Const Q = \"it", 1, "Q", false},
        LineCase{"    Declare Sub A Lib \"k\" ()  ", false, "Declare Sub A Lib \"k\" ()", 0, "A", false},
        LineCase{"\tDeclare Sub A Lib \"k\" ()", false, "Declare Sub A Lib \"k\" ()", 0, "A", false},
        LineCase{"\t\tDeclare Sub A Lib \"k\" ()", false, "\tDeclare Sub A Lib \"k\" ()", 4, "", false},
        LineCase{"\t\tx As Long", true, "\tx As Long", 3, "", true},
        LineCase{"\t  Declare Sub A Lib \"k\" ()", false, "  Declare Sub A Lib \"k\" ()", 4, "", false},
        LineCase{"\t", true, "", 3, "", true}, LineCase{"\t   ", false, "", 4, "", false},
        // Only the exact openings count outside a type.
        LineCase{"Private Declare Sub A Lib \"k\" ()", false, "Private Declare Sub A Lib \"k\" ()", 4, "",
                 false},
        LineCase{"Public Type RECT", false, "Public Type RECT", 4, "", false},
        LineCase{"Const A = 1", false, "Const A = 1", 4, "", false},
        LineCase{"Global Const A = 1", false, "Global Const A = 1", 4, "", false},
        LineCase{"declare Sub A Lib \"k\" ()", false, "declare Sub A Lib \"k\" ()", 4, "", false},
        LineCase{"End Type", false, "End Type", 4, "", false},
        // Inside a type everything but End Type is a member.
        LineCase{"Declare Sub A Lib \"k\" ()", true, "Declare Sub A Lib \"k\" ()", 3, "", true},
        LineCase{"Type Inner", true, "Type Inner", 3, "", true},
        LineCase{"  End Type  ", true, "End Type", 4, "", false},
        LineCase{"\tEnd Type", true, "End Type", 4, "", false},
        // Names.
        LineCase{"Type Two Words", false, "Type Two Words", 2, "Two Words", true},
        LineCase{"Declare Function lower Lib \"k\" () As Long", false,
                 "Declare Function lower Lib \"k\" () As Long", 0, "lower", false},
        LineCase{"Declare Function F(ByVal a As Long) As Long", false,
                 "Declare Function F(ByVal a As Long) As Long", 0, "F(ByVal", false},
        LineCase{"Public Const X=1", false, "Public Const X=1", 1, "", false},
        LineCase{"Declare Something", false, "Declare Something", 0, "", false},
        LineCase{"Public ConstX = 1", false, "Public ConstX = 1", 1, "", false}));

TEST(LineRules, IdentifierFallbackForNamesTheCutGivesNothing) {
    const struct {
        const char* line;
        LineClass lc;
        const char* name;
    } cases[] = {
        {"Public Const X=1", Constant, "X"},   {"Public Const  Y = 2", Constant, "Y"},
        {"Declare Function F", Function, "F"}, {"Declare Sub 関数_1(", Function, "関数_1"},
        {"Declare Something", Function, ""},   {"Public ConstX = 1", Constant, ""},
        {"Public Const =1", Constant, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(identifierAfterKeyword(QString::fromUtf8(c.line), c.lc), QString::fromUtf8(c.name))
            << c.line;
}

TEST(LineRules, PrefixIsTheCodePage932CodeOfTheUpperCasedFirstCharacter) {
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"lstrlen", 76},  {"MAX_PATH", 77}, {"_x", 95},     {"1st", 49},
        {"\\x", 92},      {"ｱｲ", 0xB1},     {"あ", -32096}, // 0x82A0 read as signed
        {"ａbc", -32160},                                   // full-width a upper-cases to Ａ, 0x8260
        {"😀", 63},                                          // nothing in the code page: "?"
    };
    for (const auto& c : cases)
        EXPECT_EQ(prefix(QString::fromUtf8(c.name)), c.code) << c.name;
}

TEST(LineRules, PiecesAreCutAt255CharactersExactly) {
    for (int length : {1, 255, 256, 510, 511, 800}) {
        QString line;
        for (int i = 0; i < length; ++i)
            line += QChar(u'a' + i % 26);
        const auto cut = pieces(line);
        ASSERT_EQ(cut.size(), static_cast<std::size_t>((length + 254) / 255)) << length;
        QString joined;
        for (const QString& p : cut) {
            EXPECT_LE(p.size(), 255);
            joined += p;
        }
        EXPECT_EQ(joined, line);
        EXPECT_EQ(cut.back().size(), length - 255 * (static_cast<int>(cut.size()) - 1));
    }
    // A character outside the BMP counts once and is never split.
    const QString wide = QString(254, QLatin1Char('a')) + QString::fromUtf8("😀") + QStringLiteral("b");
    const auto cut = pieces(wide);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1], QStringLiteral("b"));
    EXPECT_EQ(characterCount(cut[0]), 255);
}

} // namespace
