/*
 * Checks how a ClipKey packs an ID and a category into one number, which SQL statements Lookup
 * prepares, which names each category lists for a letter, and the copy text a ClipList builds from
 * picked declarations. Most store tests first call buildStore, which fills the store, and then
 * check that gJet is disconnected again once Lookup or ClipList returns. The Statements fixture
 * records every statement prepared on the connection through SQLite's trace hook. The last test
 * converts the shared declaration file, reads it again through the same LineRules and compares the
 * result with what copyText returns for every function and type.
 */
#include "support/StoreFixture.h"

#include "convert/LineRules.h"
#include "convert/SourceReader.h"
#include "lookup/ClipKey.h"
#include "lookup/ClipList.h"
#include "lookup/Lookup.h"
#include "platform/AppError.h"
#include "store/CJet.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <vector>

using namespace BrowserTest;

namespace {

// One key row: an ID and a category, and the packed value expected for them. The cases follow
// value = ID * 10 + category, so 345 in category 1 gives 3451.
struct KeyCase {
    std::int32_t id;
    int category;
    std::int32_t key;
};

class ClipKeys : public ::testing::TestWithParam<KeyCase> {};

// Each row is checked both ways: make must give the value, and fromValue must give back the same
// ID and category.
TEST_P(ClipKeys, FormAndDecode) {
    const KeyCase c = GetParam();
    const ClipKey key = ClipKey::make(c.id, c.category);
    EXPECT_EQ(key.value(), c.key);
    EXPECT_EQ(ClipKey::fromValue(c.key).id(), c.id);
    EXPECT_EQ(ClipKey::fromValue(c.key).category(), c.category);
}

// The LargestId row gives 2147483642, which puts LargestId at 214748364, the largest ID whose
// value plus a category digit still fits in int32. For negative IDs the whole value is negated, so
// -5 in category 1 gives -(5 * 10 + 1) = -51.
INSTANTIATE_TEST_SUITE_P(Keys, ClipKeys,
                         ::testing::Values(KeyCase{12, 0, 120}, KeyCase{345, 1, 3451}, KeyCase{7, 2, 72},
                                           KeyCase{ClipKey::LargestId, 2, 2147483642},
                                           // The digit written after a minus sign.
                                           KeyCase{-5, 1, -51},
                                           KeyCase{-ClipKey::LargestId, 2, -2147483642}));

// IDs outside plus or minus LargestId have no room for the category digit, and 2147483647 * 10
// would overflow int32. make must throw AppError number 6 for each of them.
TEST(ClipKeys, TooLargeAnIdIsAnOverflowNotAWrap) {
    for (const std::int32_t id : {ClipKey::LargestId + 1, -ClipKey::LargestId - 1, 2147483647}) {
        try {
            ClipKey::make(id, 0);
            // Reached only if make returned without throwing.
            ADD_FAILURE() << "no error for ID " << id;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, 6);
        }
    }
}

// The statements as the store prepares them, caught on the connection: the
// store is asked in exactly these words, the doubled blank part of them.
class Statements : public StoreFixture {
protected:
    // Callback for SQLITE_TRACE_STMT: context is the QStringList handed to sqlite3_trace_v2, and
    // statement is the sqlite3_stmt being run. sqlite3_sql gives the text as it was prepared, so
    // the %1 values in the expected list are checked as literals in the SQL.
    static int caught(unsigned, void* context, void* statement, void*) {
        static_cast<QStringList*>(context)->append(
            QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
        return 0;
    }
    // Filled in the order the statements run, so the comparison below also checks their order.
    QStringList prepared;
};

TEST_F(Statements, TheStoreIsAskedInTheProgramsOwnWords) {
    buildStore();
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    CJet::Hold oneStore(gJet);
    // Statements are recorded only from this point on, and only on the connection handle that gJet
    // holds now.
    sqlite3_trace_v2(gJet.Connect().handle(), SQLITE_TRACE_STMT, &Statements::caught, &prepared);

    // 'L' is 76 in ASCII, which is why the listing query below filters on Prefix = 76.
    const std::vector<Declaration> names = Lookup::ListNames(tables, Category::Functions, 'L');
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].name, QStringLiteral("lstrlen"));
    EXPECT_EQ(Lookup::definitionText(tables, ClipKey::make(WmCloseId, Category::Constants)),
              QStringLiteral("Public Const WM_CLOSE = &H10") + CrLf);
    EXPECT_EQ(Lookup::definitionText(tables, ClipKey::make(PointApiId, Category::Types)),
              QStringLiteral("Type POINTAPI") + CrLf + QStringLiteral("\tx As Long") + CrLf +
                  QStringLiteral("\ty As Long") + CrLf + QStringLiteral("End Type") + CrLf);
    // The trace is switched off before disconnecting, so the callback no longer writes into
    // prepared.
    sqlite3_trace_v2(gJet.Connect().handle(), 0, nullptr, nullptr);
    gJet.Disconnect();

    // One query lists the names and one query reads a constant. A type needs two: its header from
    // Type and its members from TypeItem, matched by IDParent and ordered by ID. The doubled blank
    // before FROM must be matched exactly.
    EXPECT_EQ(
        prepared,
        (QStringList{
            QStringLiteral("SELECT DISTINCT ID, Name FROM Api WHERE Prefix = 76 ORDER BY Name"),
            QStringLiteral("SELECT Define  FROM Const WHERE ID = %1 ORDER BY IDKid").arg(WmCloseId),
            QStringLiteral("SELECT Define  FROM Type WHERE ID = %1 ORDER BY IDKid").arg(PointApiId),
            QStringLiteral("SELECT Define  FROM TypeItem WHERE IDParent = %1 ORDER BY ID").arg(PointApiId)}));
}

// The label names the instantiated case, through both the name generator and PrintTo.
struct ListCase {
    const char* label;
    int category;
    char letter;
    std::vector<Declaration> expected;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.label; }
};

class Listing : public StoreFixture, public ::testing::WithParamInterface<ListCase> {};

// A listing must leave the store disconnected and must record nothing in the fixture's boxes().
TEST_P(Listing, ListsTheCategorysNamesForTheLetter) {
    buildStore();
    const ListCase& c = GetParam();
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    EXPECT_EQ(Lookup::ListNames(tables, c.category, c.letter), c.expected);
    EXPECT_FALSE(gJet.isConnected());
    EXPECT_TRUE(boxes().boxes.empty());
}

// The last case asks for types starting with 'A' and must get an empty list, not an error.
INSTANTIATE_TEST_SUITE_P(
    Fixture, Listing,
    ::testing::Values(
        // Lower and upper case together, in the collation's order, the split
        // declaration once.
        ListCase{"FunctionsA",
                 Category::Functions,
                 'A',
                 {declaration(QStringLiteral("abort"), Category::Functions, AbortId),
                  declaration(QStringLiteral("AddAtom"), Category::Functions, AddAtomId),
                  declaration(QStringLiteral("Arc"), Category::Functions, ArcId)}},
        ListCase{"LowerCaseOnly",
                 Category::Functions,
                 'L',
                 {declaration(QStringLiteral("lstrlen"), Category::Functions, LstrlenId)}},
        ListCase{"ConstantsA",
                 Category::Constants,
                 'A',
                 {declaration(QStringLiteral("ALL_ACCESS"), Category::Constants, AllAccessId)}},
        ListCase{"TypesN",
                 Category::Types,
                 'N',
                 {declaration(QStringLiteral("NOMEMBERS"), Category::Types, NoMembersId)}},
        ListCase{"Empty", Category::Types, 'A', {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Category 3 has no table among the standard names, so tableName throws. The store does not need
// to be built for this.
TEST_F(StoreFixture, ACategoryWithoutATableIsAnError) {
    EXPECT_THROW(Lookup::tableName(Lookup::standardTableNames(), 3), AppError);
}

// The name given with each pick is "x" and plays no part: the text is read from the store by ID
// and category. The function at ArcId is the split declaration, which comes back joined. The three
// texts are joined in the order the picks were added.
TEST_F(StoreFixture, CopyTextOfTheWorkedPicks) {
    buildStore();
    ClipList clips;
    clips.append(declaration(QStringLiteral("x"), Category::Functions, ArcId));
    clips.append(declaration(QStringLiteral("x"), Category::Constants, WmCloseId));
    clips.append(declaration(QStringLiteral("x"), Category::Types, PointApiId));
    EXPECT_EQ(clips.copyText(Lookup::standardTableNames()),
              splitDeclaration() + CrLf + QStringLiteral("Public Const WM_CLOSE = &H10") + CrLf +
                  QStringLiteral("Type POINTAPI") + CrLf + QStringLiteral("\tx As Long") + CrLf +
                  QStringLiteral("\ty As Long") + CrLf + QStringLiteral("End Type") + CrLf);
    EXPECT_FALSE(gJet.isConnected());
}

// keys holds raw packed values, so a case can name IDs or categories that are not in the store.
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
        clips.append(clipped(QStringLiteral("x"), key));
    EXPECT_EQ(clips.copyText(Lookup::standardTableNames()), GetParam().expected);
}

const QString AbortLine = QStringLiteral("Declare Function abort Lib \"msvcrt\" () As Long\r\n");

// Picking the same key twice repeats its text. Keys 990 to 992 are ID 99 in each of the three
// categories; they add nothing, but abort is still copied. An empty list gives an empty QString.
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
    // The run must convert every line without skipping any. Disconnecting afterwards makes
    // copyText open its own connection.
    ConversionRun run;
    run.run(source);
    ASSERT_TRUE(run.Converted);
    ASSERT_EQ(run.skippedCount, 0);
    gJet.Disconnect();
    ClipList functions, types;
    // These loops pick each ID from 1 up to the run's counter, one pick for each declaration the
    // run gave an ID.
    for (std::int32_t id = 1; id <= run.IdCounters[Category::Functions]; ++id)
        functions.append(declaration(QString(), Category::Functions, id));
    for (std::int32_t id = 1; id <= run.IdCounters[Category::Types]; ++id)
        types.append(declaration(QString(), Category::Types, id));

    // The expected text is built from the same cleaned lines. Functions and type headers are
    // copied as they are, and non-empty members are prefixed with a tab. When a line is not a type
    // member, the gathered members are flushed with End Type only once the classifier says the
    // type has ended. So a type with no members gets no End Type, as in the NOMEMBERS case.
    QString expectedFunctions, expectedTypes, members;
    bool inType = false;
    SourceReader reader(source);
    QString raw;
    while (reader.next(raw)) {
        const std::optional<QString> line = LineRules::clean(raw);
        if (!line)
            continue;
        switch (LineRules::ClassifyLine(*line, inType)) {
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
    // A type still collecting members at the end of the file would leave its End Type out of the
    // expected text.
    ASSERT_TRUE(members.isEmpty());
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    EXPECT_EQ(functions.copyText(tables), expectedFunctions);
    EXPECT_EQ(types.copyText(tables), expectedTypes);
}

} // namespace
