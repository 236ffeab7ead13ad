#include "store/Category.h"
#include "web/DataScript.h"
#include "web/ScopeEdits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The JSON inside "vorquelData.NAME(JSON.parse('...'));".
QJsonDocument argumentOf(const QByteArray& script, const char* function) {
    const QByteArray head = QByteArray("vorquelData.") + function + "(";
    EXPECT_TRUE(script.startsWith(head)) << script.left(60).constData();
    const qsizetype begin = script.indexOf("JSON.parse('") + 12;
    const qsizetype end = script.lastIndexOf("')");
    QByteArray json = script.mid(begin, end - begin);
    json.replace("\\'", "'").replace("\\\\", "\\");
    return QJsonDocument::fromJson(json);
}

// The page knows no category of its own: every one it shows, in order, with
// its caption and data file, comes from the table.
TEST(DataScript, TheCategoriesComeFromTheTable) {
    const QJsonArray list = argumentOf(DataScript::categories(), "categories").array();
    ASSERT_EQ(list.size(), Category::Count);
    for (const Category::Info& info : Category::all()) {
        const QJsonObject o = list[info.number].toObject();
        EXPECT_EQ(o.value(QStringLiteral("caption")).toString(), info.caption);
        EXPECT_EQ(o.value(QStringLiteral("file")).toString(), info.dataFile);
        EXPECT_EQ(o.value(QStringLiteral("members")).toBool(), info.number == Category::Types);
    }
}

// A key left out of the data is rebuilt by the page with toLowerCase: only
// where that gives exactly the core's folding.
TEST(DataScript, OnlyKeysThePageRebuildsExactlyAreLeftOut) {
    struct Case {
        const char* plain;
        const char* folded;
        bool leftOut;
    };
    for (const Case& c :
         {Case{"GetWindowRect", "getwindowrect", true}, Case{"MAX_PATH", "max_path", true},
          Case{"ＭＡＸ", "max", false}, Case{"Straße", "strasse", false}, Case{"A", "b", false}})
        EXPECT_EQ(DataScript::pageRebuildsKey(QString::fromUtf8(c.plain), QString::fromUtf8(c.folded)),
                  c.leftOut)
            << c.plain;
}

TEST(DataScript, TheSearchTextDropsLineEndsTabsAndTheClosingLine) {
    EXPECT_EQ(DataScript::searchTextOf(QStringLiteral("Type R\r\n\tx As Long\r\n\ty As Long\r\nEnd Type\r\n"),
                                       true),
              QStringLiteral("Type R\nx As Long\ny As Long"));
    EXPECT_EQ(DataScript::searchTextOf(QStringLiteral("Const X = 1\r\n"), false),
              QStringLiteral("Const X = 1"));
}

// What a category's data says of its declarations, read back as the page reads it.
TEST(DataScript, ACategorysDataHoldsNamesTextsAndReferencePairs) {
    SiteData::Entry rect;
    rect.declaration.category = Category::Types;
    rect.declaration.id = 7;
    rect.declaration.name = QStringLiteral("RECT");
    rect.declaration.text = QStringLiteral("Type RECT\r\n\tl As Long\r\nEnd Type\r\n");
    rect.foldedName = QStringLiteral("rect");
    rect.foldedText = QStringLiteral("type rect\nl as long");
    SiteData::Entry wide = rect;
    wide.declaration.id = 8;
    wide.declaration.name = QStringLiteral("ＷＩＤＥ");
    wide.foldedName = QStringLiteral("wide");
    wide.uses = {{Category::Types, 0}, {Category::Constants, 3}};
    wide.sameAs = 1;
    const QByteArray script = DataScript::category(Category::Types, {rect, wide});
    EXPECT_TRUE(script.startsWith("vorquelData.category(2, "));
    const QJsonObject o = argumentOf(script, "category").object();
    EXPECT_EQ(o.value(QStringLiteral("ids")).toArray(), (QJsonArray{7, 8}));
    EXPECT_EQ(o.value(QStringLiteral("names")).toArray(),
              (QJsonArray{QStringLiteral("RECT"), QStringLiteral("ＷＩＤＥ")}));
    // The ASCII name's key is left to the page, the full-width one is given.
    EXPECT_EQ(o.value(QStringLiteral("keys")).toObject(),
              (QJsonObject{{QStringLiteral("1"), QStringLiteral("wide")}}));
    EXPECT_EQ(o.value(QStringLiteral("uses")).toObject(),
              (QJsonObject{{QStringLiteral("1"), QJsonArray{Category::Types, 0, Category::Constants, 3}}}));
    EXPECT_EQ(o.value(QStringLiteral("sameAs")).toObject(), QJsonObject{});
}

// A function's exported names as the page lays them end to end: place and
// alias, pair by pair, in the order of the declarations; the keys the page
// cannot rebuild by lower-casing, by the alias's number.
TEST(DataScript, AliasesComeInPairsWithTheKeysThePageCannotRebuild) {
    SiteData::Entry send;
    send.declaration.name = QStringLiteral("SendMessage");
    send.declaration.text =
        QStringLiteral("Declare Function SendMessage Lib \"user32\" Alias \"SendMessageA\" ()\r\n");
    send.foldedName = QStringLiteral("sendmessage");
    send.foldedText = QStringLiteral("declare function sendmessage lib \"user32\" alias \"sendmessagea\" ()");
    SiteData::Entry plain = send;
    plain.declaration.name = QStringLiteral("Plain");
    plain.foldedName = QStringLiteral("plain");
    SiteData::Entry wide = send;
    wide.declaration.name = QStringLiteral("Wide");
    wide.foldedName = QStringLiteral("wide");
    send.aliases = {QStringLiteral("SendMessageA")};
    send.foldedAliases = {QStringLiteral("sendmessagea")};
    wide.aliases = {QStringLiteral("WideW"), QStringLiteral("ＷｉｄｅＡ")};
    wide.foldedAliases = {QStringLiteral("widew"), QStringLiteral("widea")};
    const QJsonObject o =
        argumentOf(DataScript::category(Category::Functions, {send, plain, wide}), "category").object();
    EXPECT_EQ(o.value(QStringLiteral("aliases")).toArray(),
              (QJsonArray{0, QStringLiteral("SendMessageA"), 2, QStringLiteral("WideW"), 2,
                          QStringLiteral("ＷｉｄｅＡ")}));
    EXPECT_EQ(o.value(QStringLiteral("aliasKeys")).toObject(),
              (QJsonObject{{QStringLiteral("2"), QStringLiteral("widea")}}));
}

// Where the scope word goes, as numbers the page applies.
TEST(ScopeEdits, APlainLineGetsAPlaceAndAnUnusualOneBothForms) {
    // "Declare" gets the word inserted before it: begin equals end.
    EXPECT_EQ(ScopeEdits::of(QStringLiteral("Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n")),
              (QJsonArray{0, 0, 0}));
    // "Public" is replaced.
    EXPECT_EQ(ScopeEdits::of(QStringLiteral("Public Const X = 1\r\n")), (QJsonArray{0, 0, 6}));
    EXPECT_EQ(ScopeEdits::of(QString()), QJsonArray{});
}

} // namespace
