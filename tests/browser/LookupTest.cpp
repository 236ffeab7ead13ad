#include "BrowserFixture.h"

#include "convert/LineRules.h"
#include "convert/SourceReader.h"
#include "lookup/ClipKey.h"
#include "lookup/ClipList.h"
#include "lookup/Lookup.h"
#include "platform/AppError.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

using namespace BrowserTest;

namespace {

struct KeyCase {
    std::int32_t id;
    int category;
    std::int32_t key;
};

class ClipKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ClipKeys, FormAndDecode) {
    const KeyCase c = GetParam();
    EXPECT_EQ(ClipKey::make(c.id, c.category), c.key);
    EXPECT_EQ(ClipKey::id(c.key), c.id);
    EXPECT_EQ(ClipKey::category(c.key), c.category);
}

INSTANTIATE_TEST_SUITE_P(Keys, ClipKeys,
                         ::testing::Values(KeyCase{12, 0, 120}, KeyCase{345, 1, 3451}, KeyCase{7, 2, 72},
                                           KeyCase{ClipKey::LargestId, 2, 2147483642},
                                           // The digit written after a minus sign.
                                           KeyCase{-5, 1, -51},
                                           KeyCase{-ClipKey::LargestId, 2, -2147483642}));

TEST(ClipKeys, TooLargeAnIdIsAnOverflowNotAWrap) {
    for (const std::int32_t id : {ClipKey::LargestId + 1, -ClipKey::LargestId - 1, 2147483647}) {
        try {
            ClipKey::make(id, 0);
            ADD_FAILURE() << "no error for ID " << id;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, 6);
        }
    }
}

// The store is asked in exactly these words; the doubled blank is part of it.
TEST(Statements, ReadAsTheStoreIsAsked) {
    EXPECT_EQ(Lookup::listStatement(QStringLiteral("Api"), 65),
              QStringLiteral("SELECT DISTINCT ID, Name FROM Api WHERE Prefix = 65 ORDER BY Name"));
    EXPECT_EQ(Lookup::definitionStatement(QStringLiteral("Const"), 345),
              QStringLiteral("SELECT Define  FROM Const WHERE ID = 345 ORDER BY IDKid"));
    EXPECT_EQ(Lookup::membersStatement(7),
              QStringLiteral("SELECT Define  FROM TypeItem WHERE IDParent = 7 ORDER BY ID"));
}

struct ListCase {
    const char* label;
    int category;
    char letter;
    std::vector<ListEntry> expected;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.label; }
};

class Listing : public StoreFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(Listing, ListsTheCategorysNamesForTheLetter) {
    buildStore();
    const ListCase& c = GetParam();
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    EXPECT_EQ(Lookup::ListNames(Lookup::tableName(tables, c.category), c.letter), c.expected);
    EXPECT_FALSE(gJet.isConnected());
    EXPECT_TRUE(boxes().boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, Listing,
    ::testing::Values(
        // Lower and upper case together, in the collation's order, the split
        // declaration once.
        ListCase{"FunctionsA",
                 Lookup::Functions,
                 'A',
                 {{QStringLiteral("abort"), AbortId},
                  {QStringLiteral("AddAtom"), AddAtomId},
                  {QStringLiteral("Arc"), ArcId}}},
        ListCase{"LowerCaseOnly", Lookup::Functions, 'L', {{QStringLiteral("lstrlen"), LstrlenId}}},
        ListCase{"ConstantsA", Lookup::Constants, 'A', {{QStringLiteral("ALL_ACCESS"), AllAccessId}}},
        ListCase{"TypesN", Lookup::Types, 'N', {{QStringLiteral("NOMEMBERS"), NoMembersId}}},
        ListCase{"Empty", Lookup::Types, 'A', {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(StoreFixture, ACategoryWithoutATableIsAnError) {
    EXPECT_THROW(Lookup::tableName(Lookup::standardTableNames(), 3), AppError);
}

TEST_F(StoreFixture, CopyTextOfTheWorkedPicks) {
    buildStore();
    ClipList clips;
    for (const std::int32_t key :
         {ClipKey::make(ArcId, Lookup::Functions), ClipKey::make(WmCloseId, Lookup::Constants),
          ClipKey::make(PointApiId, Lookup::Types)})
        clips.append(ListEntry{QStringLiteral("x"), key});
    EXPECT_EQ(clips.CopyText(Lookup::standardTableNames()),
              splitDeclaration() + CrLf + QStringLiteral("Public Const WM_CLOSE = &H10") + CrLf +
                  QStringLiteral("Type POINTAPI") + CrLf + QStringLiteral("\tx As Long") + CrLf +
                  QStringLiteral("\ty As Long") + CrLf + QStringLiteral("End Type") + CrLf);
    EXPECT_FALSE(gJet.isConnected());
}

struct CopyCase {
    const char* label;
    std::vector<std::int32_t> keys;
    QString expected;
    friend void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.label; }
};

class CopyText : public StoreFixture, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyText, Builds) {
    buildStore();
    ClipList clips;
    for (std::int32_t key : GetParam().keys)
        clips.append(ListEntry{QStringLiteral("x"), key});
    EXPECT_EQ(clips.CopyText(Lookup::standardTableNames()), GetParam().expected);
}

const QString AbortLine = QStringLiteral("Declare Function abort Lib \"msvcrt\" () As Long\r\n");

INSTANTIATE_TEST_SUITE_P(
    Fixture, CopyText,
    ::testing::Values(CopyCase{"SamePickTwice", {AbortId * 10, AbortId * 10}, AbortLine + AbortLine},
                      // Key 11 is the first constant, although the first function has ID 1 too.
                      CopyCase{"CategoryComesFromTheKey",
                               {WmCloseId * 10 + 1},
                               QStringLiteral("Public Const WM_CLOSE = &H10\r\n")},
                      CopyCase{"TypeWithoutMembersHasNoEndType",
                               {NoMembersId * 10 + 2},
                               QStringLiteral("Type NOMEMBERS\r\n")},
                      CopyCase{"GoneDeclarationsGiveNothing", {990, 991, 992, AbortId * 10}, AbortLine},
                      CopyCase{"EmptyList", {}, QString()}),
    [](const auto& info) { return std::string(info.param.label); });

// Every function and every type of the real file comes back as its cleaned
// source lines, the split ones whole and each type closed by End Type.
TEST_F(StoreFixture, RealFileComesBackLineForLine) {
    const QString source = TestSupport::sharedDeclarationFile();
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "no shared declaration file";
    ConversionRun run;
    run.run(source);
    ASSERT_TRUE(run.Converted);
    ASSERT_EQ(run.skippedCount, 0);
    gJet.Disconnect();
    ClipList functions, types;
    for (std::int32_t id = 1; id <= run.IdCounters[Lookup::Functions]; ++id)
        functions.append(ListEntry{QString(), ClipKey::make(id, Lookup::Functions)});
    for (std::int32_t id = 1; id <= run.IdCounters[Lookup::Types]; ++id)
        types.append(ListEntry{QString(), ClipKey::make(id, Lookup::Types)});

    QString expectedFunctions, expectedTypes, members;
    bool inType = false;
    SourceReader reader(source);
    QString raw;
    while (reader.next(raw)) {
        const std::optional<QString> line = LineRules::clean(raw);
        if (!line)
            continue;
        switch (LineRules::classify(*line, inType)) {
        case LineRules::Function:
            expectedFunctions += *line + CrLf;
            break;
        case LineRules::TypeHeader:
            expectedTypes += *line + CrLf;
            break;
        case LineRules::TypeMember:
            if (!line->isEmpty())
                members += QStringLiteral("\t") + *line + CrLf;
            break;
        default:
            if (!inType && !members.isEmpty())
                expectedTypes += members + QStringLiteral("End Type") + CrLf;
            members.clear();
        }
    }
    ASSERT_TRUE(members.isEmpty());
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    EXPECT_EQ(functions.CopyText(tables), expectedFunctions);
    EXPECT_EQ(types.CopyText(tables), expectedTypes);
}

} // namespace
