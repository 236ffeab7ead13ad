#include "support/StoreFixture.h"

#include "lookup/NameMatcher.h"
#include "lookup/StoreNames.h"

#include <gtest/gtest.h>

namespace {

QStringList names(const std::vector<const Declaration*>& found) {
    QStringList all;
    for (const Declaration* e : found)
        all << QStringLiteral("%1:%2").arg(e->category).arg(e->name);
    return all;
}

// A few names of each category, added out of category order on purpose.
NameMatcher sample() {
    NameMatcher m;
    m.add(2, 1, QStringLiteral("RECT"), u"Type RECT\n\tLeft As Long\n\tTop As Long");
    m.add(0, 1, QStringLiteral("OpenClipboard"), u"Declare Function OpenClipboard Lib \"user32\" () As Long");
    m.add(0, 2, QStringLiteral("GetWindowRect"),
          u"Declare Function GetWindowRect Lib \"user32\" (ByVal hwnd As Long, lpRect As RECT) As Long");
    m.add(1, 1, QStringLiteral("MAX_PATH"), u"Public Const MAX_PATH = 260");
    m.add(1, 2, QStringLiteral("CF_TEXT"), u"Public Const CF_TEXT = 1 ' clipboard text");
    m.add(0, 3, QStringLiteral("クリップ表示"), u"Declare Sub クリップ表示 Lib \"x\" ()");
    return m;
}

struct FindCase {
    const char* what;
    QString query;
    int category;
    bool inText;
    QStringList expected;
};

class Finding : public ::testing::TestWithParam<FindCase> {};

TEST_P(Finding, MatchesAsTheUserExpects) {
    const NameMatcher m = sample();
    EXPECT_EQ(names(m.find(GetParam().query, GetParam().category, GetParam().inText)), GetParam().expected)
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Finding,
    ::testing::Values(
        FindCase{"any case, anywhere in the name", "clip", -1, false, {"0:OpenClipboard"}},
        FindCase{"full-width Latin", "ＭＡＸ", -1, false, {"1:MAX_PATH"}},
        FindCase{"half-width kana with sound marks", "ｸﾘｯﾌﾟ", -1, false, {"0:クリップ表示"}},
        FindCase{"categories in their order, then as added",
                 "t",
                 -1,
                 false,
                 {"0:GetWindowRect", "1:MAX_PATH", "1:CF_TEXT", "2:RECT"}},
        FindCase{"one category", "t", 1, false, {"1:MAX_PATH", "1:CF_TEXT"}},
        FindCase{"the text only with the option", "user32", -1, false, {}},
        FindCase{
            "the text: declarations and comments", "clipboard", -1, true, {"0:OpenClipboard", "1:CF_TEXT"}},
        FindCase{"a type's members", "top as", 2, true, {"2:RECT"}},
        FindCase{"no match across two members", "long\ttop", 2, true, {}},
        FindCase{
            "no match across two entries", QStringLiteral("openclipboard") + QChar(0) + "get", 0, true, {}},
        FindCase{"a NUL in the query matches nothing", QString(QChar(0)), -1, true, {}},
        FindCase{"an empty box finds nothing", "", -1, true, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Fold, IgnoresCaseAndWidthButNothingElse) {
    EXPECT_EQ(NameMatcher::fold(u"ＧｅｔＷｉｎｄｏｗ"), QStringLiteral("getwindow"));
    EXPECT_EQ(NameMatcher::fold(u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"), QStringLiteral("クリップボード"));
    // Hiragana and katakana stay apart, as do different letters.
    EXPECT_NE(NameMatcher::fold(u"くりっぷ"), NameMatcher::fold(u"クリップ"));
}

class StoreNamesTest : public BrowserTest::StoreFixture {};

TEST_F(StoreNamesTest, ReadsEveryDeclarationInTheNameListsOrder) {
    buildStore();
    const NameMatcher m = StoreNames::load(Lookup::standardTableNames());
    EXPECT_FALSE(gJet.isConnected());
    // "a" sorts with "A" as the name list sorts them; the name declared twice
    // is there twice; the type and the constant named POINTAPI both.
    EXPECT_EQ(names(m.find(QStringLiteral("a"), -1, false)),
              (QStringList{"0:abort", "0:AddAtom", "0:Arc", "1:ALL_ACCESS", "1:POINTAPI", "2:POINTAPI"}));
    EXPECT_EQ(names(m.find(QStringLiteral("WM_"), 1, false)), (QStringList{"1:WM_CLOSE", "1:WM_CLOSE"}));
    // The pieces of the split declaration are joined, so the words around the
    // cut are found; a type's members are searched.
    EXPECT_EQ(names(m.find(QStringLiteral("hhhh as long)"), -1, true)), QStringList{"0:Arc"});
    EXPECT_EQ(names(m.find(QStringLiteral("y as long"), -1, true)), QStringList{"2:POINTAPI"});
}

} // namespace
