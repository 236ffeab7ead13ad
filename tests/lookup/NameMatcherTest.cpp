/*
 * Checks NameMatcher::find on small hand-built sets: folding of case and width, searching the
 * declaration text, limiting to one category, and ranking exact, leading and inner matches with
 * names ahead of aliases. It also checks that ExportedNames pulls the Alias strings out of Declare
 * text, and that StoreNames::load builds a matcher from the fixture's store. Results are compared
 * as string lists made by names(), so each case states both the order and the name or alias that
 * found each entry.
 */
#include "support/StoreFixture.h"

#include "lookup/ExportedNames.h"
#include "lookup/NameMatcher.h"
#include "lookup/StoreNames.h"

#include <gtest/gtest.h>

namespace {

// Renders each hit as "category:name". When the entry was found through an alias, that alias is
// added in parentheses, as in "0:SendMsg(SendMessageA)".
QStringList names(const std::vector<const Declaration*>& found) {
    QStringList all;
    for (const Declaration* e : found)
        all << QStringLiteral("%1:%2").arg(e->category).arg(e->name) +
                   (e->foundBy.isEmpty() ? QString() : QStringLiteral("(%1)").arg(e->foundBy));
    return all;
}

// A few names of each category, added out of category order on purpose.
NameMatcher sample() {
    // add takes the category first and the ID second, as the one-category cases show, then the
    // name and the declaration text.
    NameMatcher m;
    m.add(2, 1, QStringLiteral("RECT"), u"Type RECT\n\tLeft As Long\n\tTop As Long");
    m.add(0, 1, QStringLiteral("OpenClipboard"), u"Declare Function OpenClipboard Lib \"user32\" () As Long");
    m.add(0, 2, QStringLiteral("GetWindowRect"),
          u"Declare Function GetWindowRect Lib \"user32\" (ByVal hwnd As Long, lpRect As RECT) As Long");
    m.add(1, 1, QStringLiteral("MAX_PATH"), u"Public Const MAX_PATH = 260");
    m.add(1, 2, QStringLiteral("CF_TEXT"), u"Public Const CF_TEXT = 1 ' clipboard text");
    // A katakana name, so the half-width query below must fold onto it.
    m.add(0, 3, QStringLiteral("クリップ表示"), u"Declare Sub クリップ表示 Lib \"x\" ()");
    return m;
}

// A category of -1 searches every category. inText also searches the declaration text and not only
// the names.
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

// "clip" finds OpenClipboard but not CF_TEXT, because "clipboard" appears only in CF_TEXT's text.
// Queries that would run over a line break, over a NUL between entries, or that are empty or only
// a NUL find nothing.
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

// Names that hold "sendmessage", "rect" and "rtlmovememory" in every way a
// name can: whole, at the start, further in, by an alias only, in the text
// only. Within a category, in the order shown (the order added).
NameMatcher ranked() {
    // The same ID appears in several categories, and several entries share aliases, so the ranking
    // decides every order below.
    NameMatcher m;
    m.add(0, 1, QStringLiteral("CopyMemory"), u"Declare Sub CopyMemory", {QStringLiteral("RtlMoveMemory")});
    m.add(0, 2, QStringLiteral("FrameIt"), u"Declare Function FrameIt", {QStringLiteral("FrameRect")});
    m.add(0, 3, QStringLiteral("GetWindowLongPtr"), u"#If Win64 Then",
          {QStringLiteral("GetWindowLongPtrA"), QStringLiteral("GetWindowLongA")});
    m.add(0, 4, QStringLiteral("GetWindowRect"), u"Declare Function GetWindowRect");
    m.add(0, 5, QStringLiteral("HookCalls"), u"Declare Function HookCalls (ByVal lpSendMessageProc As Long)");
    m.add(0, 6, QStringLiteral("ICSend"), u"Declare Function ICSend", {QStringLiteral("ICSendMessage")});
    m.add(0, 7, QStringLiteral("ICSendMessage"), u"Declare Function ICSendMessage");
    m.add(0, 8, QStringLiteral("MoveMemory"), u"Declare Sub MoveMemory", {QStringLiteral("RtlMoveMemory")});
    m.add(0, 9, QStringLiteral("RtlMoveMemory"), u"Declare Sub RtlMoveMemory");
    m.add(0, 10, QStringLiteral("SendMessage"), u"Declare Function SendMessage",
          {QStringLiteral("SendMessageA")});
    m.add(0, 11, QStringLiteral("SendMessageTimeout"), u"Declare Function SendMessageTimeout",
          {QStringLiteral("SendMessageTimeoutA")});
    // The same alias twice, once in other case, and the entry's own name as
    // an alias: each name is one way to be found.
    m.add(0, 12, QStringLiteral("SendMsg"), u"Declare Function SendMsg",
          {QStringLiteral("SendMessageA"), QStringLiteral("SENDMESSAGEA"), QStringLiteral("sendmsg")});
    // SENDMESSAGE appears only in the text here, so MSG_SENT is found only when the text is
    // searched, and after every name match.
    m.add(1, 1, QStringLiteral("MSG_SENT"), u"Public Const MSG_SENT = SENDMESSAGE_LIMIT + 1");
    m.add(1, 2, QStringLiteral("RECT_FLAG"), u"Public Const RECT_FLAG = 2");
    m.add(1, 3, QStringLiteral("SENDMESSAGE_LIMIT"), u"Public Const SENDMESSAGE_LIMIT = 1");
    m.add(2, 1, QStringLiteral("RECT"), u"Type RECT");
    m.add(2, 2, QStringLiteral("RECTL"), u"Type RECTL");
    m.add(2, 3, QStringLiteral("SMALL_RECT"), u"Type SMALL_RECT");
    return m;
}

// Order: SendMessage is equal to the query. SendMessageTimeout and SENDMESSAGE_LIMIT begin with it
// by name, ahead of SendMsg, which begins with it through an alias. ICSendMessage contains it by
// name, ahead of ICSend through an alias.
const QStringList SendMessageByName = {"0:SendMessage",       "0:SendMessageTimeout",
                                       "1:SENDMESSAGE_LIMIT", "0:SendMsg(SendMessageA)",
                                       "0:ICSendMessage",     "0:ICSend(ICSendMessage)"};
// RECT is equal. RECT_FLAG and RECTL begin with "rect", in category order. GetWindowRect and
// SMALL_RECT contain it by name. FrameIt comes last, through the alias FrameRect.
const QStringList Rect = {"2:RECT",          "1:RECT_FLAG",  "2:RECTL",
                          "0:GetWindowRect", "2:SMALL_RECT", "0:FrameIt(FrameRect)"};

class Ranking : public ::testing::TestWithParam<FindCase> {};

TEST_P(Ranking, PutsTheBestGuessFirst) {
    const NameMatcher m = ranked();
    EXPECT_EQ(names(m.find(GetParam().query, GetParam().category, GetParam().inText)), GetParam().expected)
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ranking,
    ::testing::Values(
        FindCase{"equal, beginning, containing; each by name before alias; categories in order within each",
                 "sendmessage", -1, false, SendMessageByName},
        FindCase{"the text after every name", "sendmessage", -1, true,
                 SendMessageByName + QStringList{"0:HookCalls", "1:MSG_SENT"}},
        FindCase{"case and width folded for equality too", "ＲＥＣＴ", -1, false, Rect},
        FindCase{"one category keeps the groups", "rect", 2, false, {"2:RECT", "2:RECTL", "2:SMALL_RECT"}},
        FindCase{"an exported name finds the function under its own",
                 "SendMessageA",
                 -1,
                 false,
                 {"0:SendMessage(SendMessageA)", "0:SendMsg(SendMessageA)"}},
        FindCase{"the declaration of that name first, then those exported as it",
                 "rtlmovememory",
                 -1,
                 false,
                 {"0:RtlMoveMemory", "0:CopyMemory(RtlMoveMemory)", "0:MoveMemory(RtlMoveMemory)"}},
        FindCase{"each alias of a grouped declaration",
                 "getwindowlonga",
                 -1,
                 false,
                 {"0:GetWindowLongPtr(GetWindowLongA)"}},
        FindCase{"the best way an entry is found is the one shown",
                 "getwindowlong",
                 -1,
                 false,
                 {"0:GetWindowLongPtr"}},
        FindCase{"an entry found by name and alias is listed once", "sendmsg", -1, false, {"0:SendMsg"}},
        FindCase{"blanks around the query are ignored",
                 " \u3000SendMessageA\u3000 ",
                 -1,
                 false,
                 {"0:SendMessage(SendMessageA)", "0:SendMsg(SendMessageA)"}},
        FindCase{"full-width blanks and letters", "\u3000ｒｅｃｔ ", -1, false, Rect},
        FindCase{"a blank inside is kept", "send message", -1, true, {}},
        FindCase{"blanks alone find nothing", " \u3000 ", -1, true, {}},
        FindCase{"a NUL in the query matches nothing, not even by alias",
                 QStringLiteral("sendmessage") + QChar(0),
                 -1,
                 true,
                 {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// SendMsg's three aliases reduce to one. The upper-case copy folds to the same string, and
// "sendmsg" folds to the entry's own name.
TEST(Ranking, GivesEachEntrysAliasesOnceInTheirOrder) {
    const NameMatcher m = ranked();
    const Declaration& sendMsg = m.entries(0).back();
    std::vector<QString> aliases;
    for (const NameMatcher::Alias& a : m.aliases(sendMsg))
        aliases.push_back(a.name + QLatin1Char('/') + a.folded);
    EXPECT_EQ(aliases, std::vector<QString>{"SendMessageA/sendmessagea"});
    // An entry handed out by an alias stands for the same entry.
    const std::vector<const Declaration*> found = m.find(QStringLiteral("SendMessageA"), 0, false);
    // The second hit is SendMsg found through its alias. It must still be the same entry as the
    // one in entries(0), with the same folded name and aliases.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[1]->sameAs(sendMsg));
    EXPECT_EQ(m.foldedName(*found[1]), QStringLiteral("sendmsg"));
    EXPECT_EQ(m.aliases(*found[1]).size(), 1u);
}

// text is Declare text. expected lists the Alias strings in the order they first appear.
struct ExportCase {
    const char* what;
    QString text;
    QStringList expected;
};

class Exports : public ::testing::TestWithParam<ExportCase> {};

TEST_P(Exports, AreTheAliasesOfTheDeclareLines) {
    EXPECT_EQ(ExportedNames::of(GetParam().text), GetParam().expected) << GetParam().what;
}

// "F64" and "f64" fold alike, so only the first spelling is kept. An Alias after a comment quote
// is not read, and an Alias given as "" does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, Exports,
    ::testing::Values(
        ExportCase{
            "one Declare",
            "Declare Function SendMessage Lib \"user32\" Alias \"SendMessageA\" (ByVal h As Long) As Long",
            {"SendMessageA"}},
        ExportCase{"none", "Declare Function GetTickCount Lib \"kernel32\" () As Long", {}},
        ExportCase{
            "scope, PtrSafe, Sub and any case",
            "private declare ptrsafe sub CopyMemory lib \"kernel32\" alias \"RtlMoveMemory\" (d As Any)",
            {"RtlMoveMemory"}},
        ExportCase{"each branch of a group, each alias once",
                   "#If Win64 Then\r\nDeclare PtrSafe Function F Lib \"u\" Alias \"F64\" () As LongPtr\r\n"
                   "#ElseIf VBA7 Then\r\nDeclare PtrSafe Function F Lib \"u\" Alias \"f64\" () As Long\r\n"
                   "#Else\r\nDeclare Function F Lib \"u\" Alias \"F32\" () As Long\r\n#End If\r\n",
                   {"F64", "F32"}},
        ExportCase{
            "a line continued before Alias", "Declare Function F Lib \"u\" _\r\n    Alias \"FA\" ()", {"FA"}},
        ExportCase{"an Alias in a comment is none",
                   "' Declare Function F Lib \"u\" Alias \"Old\" ()\r\nDeclare Function F Lib \"u\" () ' "
                   "Alias \"X\"",
                   {}},
        ExportCase{"an empty alias is none", "Declare Function F Lib \"u\" Alias \"\" ()", {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Full-width letters fold to ASCII lower case, and half-width katakana with sound marks fold to
// full-width katakana.
TEST(Fold, IgnoresCaseAndWidthButNothingElse) {
    EXPECT_EQ(NameMatcher::fold(u"ＧｅｔＷｉｎｄｏｗ"), QStringLiteral("getwindow"));
    EXPECT_EQ(NameMatcher::fold(u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"), QStringLiteral("クリップボード"));
    // Hiragana and katakana stay apart, as do different letters.
    EXPECT_NE(NameMatcher::fold(u"くりっぷ"), NameMatcher::fold(u"クリップ"));
}

class StoreNamesTest : public BrowserTest::StoreFixture {};

// Loading reads the whole store and disconnects afterwards.
TEST_F(StoreNamesTest, ReadsEveryDeclarationInTheNameListsOrder) {
    buildStore();
    const NameMatcher m = StoreNames::load(Lookup::standardTableNames());
    EXPECT_FALSE(gJet.isConnected());
    // "a" sorts with "A" as the name list sorts them; the name declared twice
    // is there twice; the type and the constant named POINTAPI both.
    EXPECT_EQ(names(m.find(QStringLiteral("a"), -1, false)),
              (QStringList{"0:abort", "0:AddAtom", "0:Arc", "1:ALL_ACCESS", "1:POINTAPI", "2:POINTAPI"}));
    // WM_CLOSE is declared twice in the store, so it is listed twice.
    EXPECT_EQ(names(m.find(QStringLiteral("WM_"), 1, false)), (QStringList{"1:WM_CLOSE", "1:WM_CLOSE"}));
    // The pieces of the split declaration are joined, so the words around the
    // cut are found; a type's members are searched.
    EXPECT_EQ(names(m.find(QStringLiteral("hhhh as long)"), -1, true)), QStringList{"0:Arc"});
    EXPECT_EQ(names(m.find(QStringLiteral("y as long"), -1, true)), QStringList{"2:POINTAPI"});
    // A function's exported name is read from its text.
    EXPECT_EQ(names(m.find(QStringLiteral("addatoma"), -1, false)), QStringList{"0:AddAtom(AddAtomA)"});
}

} // namespace
