/*
 * Tests ClipList, the list of declarations picked for copying, over a store fixture that records
 * message boxes and error reports. A pick adds the selected declaration under a key made from its
 * ID and category and gives the index of the entry. A key already present yields its index without
 * a second entry. CopyDefinitions passes the joined text of all entries to a sink and disconnects
 * the store; a failure becomes an error report that ends the program.
 */
#include "support/StoreFixture.h"

#include "lookup/ClipKey.h"
#include "lookup/ClipList.h"
#include "lookup/Lookup.h"
#include "platform/AppError.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

using namespace BrowserTest;

namespace {

class Picking : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Records each pointer shape the program shows, so a test can see the pointer change
        // around each pick.
        MousePointer::setDisplayHook([this](int pointer) { pointers.push_back(pointer); });
    }
    void TearDown() override {
        // Dropping the hook before the fixture goes keeps later tests from writing into this
        // destroyed vector.
        MousePointer::setDisplayHook(nullptr);
        StoreFixture::TearDown();
    }

    std::vector<int> pointers;
};

TEST_F(Picking, AddsTheSelectedNameWithItsKeyUnderTheHourglass) {
    const std::vector<Declaration> names = {declaration(QStringLiteral("abort"), Category::Functions, 3),
                                            declaration(QStringLiteral("WM_CLOSE"), Category::Constants, 345),
                                            declaration(QStringLiteral("abort"), Category::Types, 3)};
    ClipList clips;
    EXPECT_EQ(clips.addPick(names, 1), 0);
    EXPECT_EQ(clips.addPick(names, 0), 1);
    // Picked again: the entry already there, not a second Declare.
    EXPECT_EQ(clips.addPick(names, 1), 0);
    // The same ID in another category is another declaration.
    EXPECT_EQ(clips.addPick(names, 2), 2);
    // A key is the ID times 10 plus the category's place, as seen here with Functions 0, Constants
    // 1 and Types 2: 345 * 10 + 1 = 3451, 3 * 10 = 30 and 3 * 10 + 2 = 32. Entries stay in pick
    // order.
    EXPECT_EQ(clips.entries(), (std::vector<Declaration>{clipped(QStringLiteral("WM_CLOSE"), 3451),
                                                         clipped(QStringLiteral("abort"), 30),
                                                         clipped(QStringLiteral("abort"), 32)}));
    // Four picks, the repeat included, each show one pointer and then change it back; the pointer
    // ends on Default.
    EXPECT_EQ(pointers, (std::vector<int>{11, 0, 11, 0, 11, 0, 11, 0}));
    EXPECT_EQ(MousePointer::get(), MousePointer::Default);
}

TEST_F(Picking, NothingSelectedDoesNothing) {
    const std::vector<Declaration> names = {declaration(QStringLiteral("abort"), Category::Functions, 3)};
    ClipList clips;
    // -1 selects nothing and 1 is past the end of a one-name list; neither adds or removes
    // anything, changes the pointer or shows a box.
    for (const int selected : {-1, 1}) {
        EXPECT_FALSE(clips.addPick(names, selected));
        EXPECT_FALSE(clips.addPick({}, selected));
        EXPECT_FALSE(clips.removeSelected(selected));
    }
    EXPECT_TRUE(clips.isEmpty());
    EXPECT_TRUE(pointers.empty());
    EXPECT_TRUE(boxes().boxes.empty());
}

TEST_F(Picking, RemoveTakesTheSelectedEntryAndClearTakesAll) {
    ClipList clips;
    for (const std::int32_t key : {10, 21, 32})
        clips.append(clipped(QString::number(key), key));
    // add with a key already present returns that entry's index, 1, and keeps the count at 3.
    EXPECT_EQ(clips.add(clipped(QStringLiteral("again"), 21)), 1);
    EXPECT_EQ(clips.count(), 3);
    EXPECT_TRUE(clips.removeSelected(1));
    EXPECT_EQ(clips.entries(), (std::vector<Declaration>{clipped(QStringLiteral("10"), 10),
                                                         clipped(QStringLiteral("32"), 32)}));
    EXPECT_EQ(clips.indexOf(ClipKey::fromValue(21)), -1);
    // After the removal, key 21 is free again, so it is appended at the end.
    EXPECT_EQ(clips.add(clipped(QStringLiteral("21"), 21)), 2);
    EXPECT_FALSE(clips.removeSelected(3));
    clips.clear();
    EXPECT_TRUE(clips.isEmpty());
}

TEST_F(Picking, AnIdTooLargeForAKeyIsReportedAndEnds) {
    const std::vector<Declaration> names = {
        declaration(QStringLiteral("Fits"), Category::Types, ClipKey::LargestId),
        declaration(QStringLiteral("Big"), Category::Functions, ClipKey::LargestId + 1)};
    ClipList clips;
    ASSERT_TRUE(clips.addPick(names, 0));
    // 214748364 * 10 + 2 = 2147483642 still fits an int32, but one more ID as a Function needs
    // 2147483650, which does not.
    EXPECT_EQ(clips.entries().back().clipKey().value(), 2147483642);
    // The overflow is reported in one box and ends the program, leaving the list as it was.
    EXPECT_THROW(clips.addPick(names, 1), ProgramEnd::Ended);
    EXPECT_EQ(clips.count(), 1);
    ASSERT_EQ(boxes().boxes.size(), 1u);
    EXPECT_EQ(boxes().boxes[0].style, 48);
    EXPECT_TRUE(lastReport().contains(QStringLiteral("[Code] = 6\r\n")));
    EXPECT_TRUE(lastReport().endsWith(QStringLiteral("[Procedure] = frmVorquel.lst0010_DblClick\r\n")));
}

TEST_F(StoreFixture, CopyHandsTheWholeTextOverAndClosesTheStore) {
    buildStore();
    ClipList clips;
    clips.append(clipped(QStringLiteral("abort"), AbortId * 10));
    clips.append(clipped(QStringLiteral("NOMEMBERS"), NoMembersId * 10 + 2));
    std::vector<QString> handed;
    EXPECT_TRUE(
        clips.CopyDefinitions(Lookup::standardTableNames(), [&](const QString& t) { handed.push_back(t); }));
    // Each entry's declaration text ends with CRLF, and all of them are handed over as one string.
    EXPECT_EQ(handed, (std::vector<QString>{QStringLiteral(
                          "Declare Function abort Lib \"msvcrt\" () As Long\r\nType NOMEMBERS\r\n")}));
    EXPECT_FALSE(gJet.isConnected());
}

TEST_F(StoreFixture, CopyOfAnEmptyListHandsNothingOver) {
    ClipList clips;
    bool called = false;
    EXPECT_FALSE(clips.CopyDefinitions(Lookup::standardTableNames(), [&](const QString&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(boxes().boxes.empty());
}

// Failures of placing the text are Copy's own; the store's keep gJet's names.
TEST_F(StoreFixture, CopyFailuresAreReportedUnderTheirOperation) {
    buildStore();
    ClipList clips;
    clips.append(clipped(QStringLiteral("abort"), AbortId * 10));
    const auto failingSink = [](const QString&) {
        throw AppError(521, QStringLiteral("clipboard busy"));
    };
    // A sink that throws is reported under Copy, with its own description and number.
    EXPECT_THROW(clips.CopyDefinitions(Lookup::standardTableNames(), failingSink), ProgramEnd::Ended);
    EXPECT_TRUE(lastReport().contains(QStringLiteral("[Details] = clipboard busy\r\n[Code] = 521\r\n")));
    EXPECT_TRUE(lastReport().endsWith(QStringLiteral("[Procedure] = frmVorquel.Copy\r\n")));

    gJet.Disconnect();
    // With the store file gone, the failure comes from connecting and is reported under
    // CJet.Connect.
    ASSERT_TRUE(QFile::remove(gMdbPath));
    EXPECT_THROW(clips.CopyDefinitions(Lookup::standardTableNames(), [](const QString&) {}),
                 ProgramEnd::Ended);
    EXPECT_TRUE(lastReport().endsWith(QStringLiteral("[Procedure] = CJet.Connect\r\n")));
}

} // namespace
