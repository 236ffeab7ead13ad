// File layouts that Basic compiles and that the all-forms reading must store
// whole: each row is a source file and what the store then holds, every
// declaration under its name with its copy text, and the lines read past.
#include "store/ProgramStore.h"
#include "lookup/ClipKey.h"
#include "lookup/Lookup.h"
#include "convert/ConversionRun.h"
#include "support/TestSupport.h"

#include <QVariant>

using TestSupport::ProgramFixture;

namespace {

// One row of the layout table: its source is converted in the all-forms reading, and both what the
// store then holds and the report of lines read past must equal the row's text exactly.
struct LayoutCase {
    const char* what;
    const char* source;   // LF line ends
    // Blocks follow stored()'s order, tables as standardTableNames lists them and each table by
    // ID, so "[Api F]" comes before "[Const A]" even though F is declared later in the source.
    const char* expected; // per declaration "[Table Name]" and its copy text, LF for CR LF
    // Written in skippedText's form with 1-based source lines, and empty when nothing was read
    // past, because skippedText then returns an empty string.
    const char* skipped;  // "reason: line, line; ..." for the lines read past
};

// Lets gtest name a failing row by its description rather than print its bytes.
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) {
    return os << c.what;
}

const LayoutCase Cases[] = {
    {"a procedure header in each branch and one shared end",
     "#If Win64 Then\n"
     "Sub Init(ByVal p As LongPtr)\n"
     "#Else\n"
     "Sub Init(ByVal p As Long)\n"
     "#End If\n"
     "    Const LOCAL_ONE = 1\n"
     "End Sub\n"
     "Public Const AFTER = 1\n",
     "[Const AFTER]\nPublic Const AFTER = 1\n", ""},
    {"a type header in each branch and one shared End Type",
     "#If Win64 Then\n"
     "Type T\n"
     "    p As LongPtr\n"
     "#Else\n"
     "Type T\n"
     "    p As Long\n"
     "#End If\n"
     "    n As Long\n"
     "End Type\n"
     "Public Const AFTER = 1\n",
     "[Const AFTER]\nPublic Const AFTER = 1\n"
     "[Type T]\n#If Win64 Then\nType T\n\tp As LongPtr\n#Else\nType T\n\tp As Long\n#End If\n\tn As Long\n"
     "End Type\n",
     ""},
    {"an End Type in each branch of a group inside the type",
     "Type T\n"
     "#If Win64 Then\n"
     "    p As LongPtr\n"
     "End Type\n"
     "#Else\n"
     "    p As Long\n"
     "End Type\n"
     "#End If\n"
     "Public Const AFTER = 1\n",
     "[Const AFTER]\nPublic Const AFTER = 1\n"
     "[Type T]\nType T\n\t#If Win64 Then\n\tp As LongPtr\nEnd Type\n\t#Else\n\tp As Long\nEnd Type\n\t#End "
     "If\n",
     ""},
    {"one-line procedures, the first line of the file",
     "Private Sub Helper(): End Sub\n"
     "Public Const A = 1\n"
     "Function Quoted() As String: Quoted = \"a: End Function\": End Function\n"
     "Declare Function F Lib \"k\" () As Long\n"
     "Sub S()\n"
     "    x = 1: End Sub\n"
     "Const B = 2\n",
     "[Api F]\nDeclare Function F Lib \"k\" () As Long\n"
     "[Const A]\nPublic Const A = 1\n"
     "[Const B]\nConst B = 2\n",
     ""},
    {"procedures without their end",
     "Public Const A = 1\n"
     "Sub Broken()\n"
     "    x = 1\n"
     "Declare Function F Lib \"k\" () As Long\n"
     "Function Open2()\n"
     "    Const LOCAL_X = 2\n"
     "Public Const B = 2\n"
     "Sub Third()\n"
     "Sub Fourth()\n"
     "Type T\n"
     "    n As Long\n"
     "End Type\n"
     "Property Get Last() As Long\n",
     "[Api F]\nDeclare Function F Lib \"k\" () As Long\n"
     "[Const A]\nPublic Const A = 1\n"
     "[Const B]\nPublic Const B = 2\n"
     "[Type T]\nType T\n\tn As Long\nEnd Type\n",
     "unended procedure: 2, 5, 8, 9, 13"},
    {"line continuations",
     "Declare PtrSafe Function CreateFileA Lib \"kernel32\" _\n"
     "    (ByVal lpFileName As String) As LongPtr\n"
     "Private Declare Sub _\n"
     "    MySub Lib \"k\" ()\n"
     "Const LONG_ONE = 1 + _\n"
     "\t2 ' the rest\n"
     "Const NAME_ = 3\n"
     "' a comment goes on _\n"
     "Const NOT_READ = 1\n"
     "Const READ_AGAIN = 2 ' and this one _\n"
     "Const NOT_READ_EITHER = 1\n"
     "Const LAST = 4\n",
     "[Api CreateFileA]\nDeclare PtrSafe Function CreateFileA Lib \"kernel32\" _\n"
     "    (ByVal lpFileName As String) As LongPtr\n"
     "[Api MySub]\nPrivate Declare Sub _\n    MySub Lib \"k\" ()\n"
     "[Const LONG_ONE]\nConst LONG_ONE = 1 + _\n\t2\n"
     "[Const NAME_]\nConst NAME_ = 3\n"
     "[Const READ_AGAIN]\nConst READ_AGAIN = 2\n"
     "[Const LAST]\nConst LAST = 4\n",
     ""},
    {"a continuation ended by a blank line or the end of the file",
     "#If B _\n"
     "\n"
     "Const X = 1\n"
     "#End If\n"
     "Const Y = 2 + _\n"
     "    3 _\t\n"
     "  \n"
     "Const Z = 4 _\n",
     "[Const X]\n#If B\nConst X = 1\n#End If\n"
     "[Const Y]\nConst Y = 2 + _\n    3\n"
     "[Const Z]\nConst Z = 4\n",
     ""},
    {"indented directives",
     "\t\t#If Win64 Then\n"
     "\t\tDeclare PtrSafe Function GetTickCount64 Lib \"kernel32\" () As LongLong\n"
     "\t  #Else\n"
     "  \tDeclare Function GetTickCount64 Lib \"kernel32\" () As Currency\n"
     "    #End If\n",
     "[Api GetTickCount64]\n#If Win64 Then\n"
     "\tDeclare PtrSafe Function GetTickCount64 Lib \"kernel32\" () As LongLong\n#Else\n"
     "Declare Function GetTickCount64 Lib \"kernel32\" () As Currency\n#End If\n",
     ""},
    {"several constants on one line, each copied as a statement of its own",
     "Const Y% = 6, Z = 7\n"
     "Public Const P = \"a, b\", Q = (1 + 2), R& = 3\n"
     "Const S = 1, 9Bad = 2\n"
     "Private  Const\tT = F(1, 2) ,U=\"\"\"\" _\n"
     "    , V = 4\n",
     "[Const Y]\nConst Y% = 6\n"
     "[Const Z]\nConst Z = 7\n"
     "[Const P]\nPublic Const P = \"a, b\"\n"
     "[Const Q]\nPublic Const Q = (1 + 2)\n"
     "[Const R]\nPublic Const R& = 3\n"
     "[Const S]\nConst S = 1\n"
     "[Const T]\nPrivate  Const\tT = F(1, 2)\n"
     "[Const U]\nPrivate  Const\tU=\"\"\"\"\n"
     "[Const V]\nPrivate  Const\tV = 4\n",
     "no name: 3"},
    {"several constants on one line in a group",
     "#If Win64 Then\nConst W = 8, V = 1\n#Else\nConst W = 4\n#End If\n",
     "[Const W]\n#If Win64 Then\nConst W = 8\n#Else\nConst W = 4\n#End If\n"
     "[Const V]\n#If Win64 Then\nConst V = 1\n#End If\n",
     ""},
};

// Turns the run's skip tally into "reason: line, line; ..." so that each row can state it as one
// string.
QString skippedText(const ConversionRun& run) {
    // Indexed by the same r as run.skipped, so this order must follow ConversionRun's reasons, and
    // the loop reads SkipReasons entries of it.
    static const char* const Reasons[] = {
        "too long", "no name",           "member of a skipped type", "unended procedure",
        "too deep", "too many branches", "too many continuations"};
    QStringList parts;
    for (std::size_t r = 0; r < ConversionRun::SkipReasons; ++r) {
        // Reasons with nothing skipped are left out, so a clean run yields "" and "; " only joins
        // reasons that occur.
        if (run.skipped[r].count == 0)
            continue;
        QStringList numbers;
        for (std::int64_t n : run.skipped[r].lines)
            numbers << QString::number(n);
        parts << QLatin1String(Reasons[r]) + QStringLiteral(": ") + numbers.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

class AllFormsLayout : public ProgramFixture {
protected:
    ConversionRun convert(const QByteArray& source) {
        ConversionRun run;
        // Each call writes the same source.txt through the fixture and runs a fresh ConversionRun
        // in the AllForms reading; the run is returned so tests can read Converted, IdCounters,
        // skipped and recordCounts.
        run.run(writeFile(QStringLiteral("source.txt"), source), ConversionRun::Reading::AllForms);
        return run;
    }

    // Every declaration of the store in table and ID order, with the text
    // that Copy puts on the clipboard.
    QString stored() {
        // These names give both the table each SELECT reads and the "[Table Name]" prefix of each
        // block.
        const Lookup::TableNameList tables = Lookup::standardTableNames();
        QString out;
        gJet.Connect();
        for (int category = 0; category < 3; ++category) {
            // DISTINCT collapses rows that repeat an ID and name, so each declaration is printed
            // once, in ID order.
            auto rs = gJet.GetRecordset(
                QStringLiteral("SELECT DISTINCT ID, Name FROM %1 ORDER BY ID").arg(tables[category]), 4);
            std::vector<std::pair<std::int32_t, QString>> names;
            for (; !rs->Eof(); rs->MoveNext())
                names.emplace_back(rs->Fields(0).toInt(), rs->Fields(1).toString());
            // All names are read and the recordset is closed before definitionText runs, so no
            // other lookup is made while this result set is still open.
            rs->Close();
            // The copy text is fetched by a ClipKey made from the ID and category, and CR LF is
            // turned into LF so the expectations can be written with "\n".
            for (const auto& [id, name] : names)
                out += QStringLiteral("[%1 %2]\n").arg(tables[category], name) +
                       Lookup::definitionText(tables, ClipKey::make(id, category))
                           .replace(QLatin1String("\r\n"), QLatin1String("\n"));
        }
        // Connect and Disconnect bracket the whole listing, so stored() can be called again after
        // each convert.
        gJet.Disconnect();
        return out;
    }
};

class AllFormsLayouts : public AllFormsLayout, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AllFormsLayouts, StoreEveryDeclarationWholeAndBalanced) {
    const LayoutCase& c = GetParam();
    const ConversionRun run = convert(QByteArray(c.source));
    // Converted is checked first, so a failed conversion stops the row before the store is
    // compared.
    ASSERT_TRUE(run.Converted);
    EXPECT_EQ(stored().toStdString(), std::string(c.expected));
    EXPECT_EQ(skippedText(run).toStdString(), std::string(c.skipped));
}

INSTANTIATE_TEST_SUITE_P(Layouts, AllFormsLayouts, ::testing::ValuesIn(Cases));

// Groups nested beyond the limit are read past line by line, and what is
// read has copies of a bounded size, however deep the file goes.
TEST_F(AllFormsLayout, DeepNestingIsReadPastWithoutRecursion) {
    QByteArray source;
    const int depth = 70;
    for (int i = 1; i <= depth; ++i)
        source += "#If L" + QByteArray::number(i) + " Then\nConst C" + QByteArray::number(i) + " = 1\n";
    for (int i = 1; i <= depth; ++i)
        source += "#End If\n";
    source += "Const AFTER = 1\n";
    const ConversionRun run = convert(source);
    ASSERT_TRUE(run.Converted);
    EXPECT_EQ(run.IdCounters[1], 65); // C1 to C64 and AFTER
    // From the 65th "#If" (line 129) to the "#End If" that closes it.
    const auto& deep = run.skipped[ConversionRun::TooDeep];
    // Levels 65 to 70 give six "#If" lines and six constants, 12 lines, and their six closing
    // "#End If" lines add 6, for 18 in all.
    EXPECT_EQ(deep.count, 2 * (depth - 64) + (depth - 64));
    ASSERT_FALSE(deep.lines.empty());
    EXPECT_EQ(deep.lines.front(), 129);
    const QString all = stored();
    // A kept constant's copy carries every enclosing directive from the outermost one, so C64's
    // copy begins with "#If L1 Then".
    EXPECT_TRUE(all.contains(QStringLiteral("[Const C64]\n#If L1 Then\n"))) << all.left(300).toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("C65")));
    EXPECT_TRUE(all.contains(QStringLiteral("[Const AFTER]\nConst AFTER = 1\n")));

    // Tens of thousands of levels: no stack grows with them, and a thousand
    // constants in a thousand levels stay a small store.
    QByteArray deepest;
    // 35000 nested groups: INSIDE sits 35000 deep and is read past, so OUTSIDE is the only
    // constant stored.
    for (int i = 0; i < 35000; ++i)
        deepest += "#If A Then\n";
    deepest += "Const INSIDE = 1\n";
    for (int i = 0; i < 35000; ++i)
        deepest += "#End If\n";
    deepest += "Const OUTSIDE = 2\n";
    const ConversionRun far = convert(deepest);
    ASSERT_TRUE(far.Converted);
    EXPECT_EQ(far.IdCounters[1], 1);
    // 34936 "#If" lines past the limit, their 34936 "#End If" lines, and INSIDE give 2 × 34936 +
    // 1.
    EXPECT_EQ(far.skipped[ConversionRun::TooDeep].count, 2 * (35000 - 64) + 1);

    // Every level holds a constant, yet only K0 to K63, at depths 1 to 64, are read, and
    // recordCounts[1] stays under 2000 although the file has 1000 constants.
    QByteArray thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += "#If A Then\nConst K" + QByteArray::number(i) + " = 1\n";
    for (int i = 0; i < 1000; ++i)
        thousand += "#End If\n";
    const ConversionRun wide = convert(thousand);
    ASSERT_TRUE(wide.Converted);
    EXPECT_EQ(wide.IdCounters[1], 64);
    EXPECT_LT(wide.recordCounts[1], 2000);
}

// A ladder of "#ElseIf" branches: a name in a late branch is copied with
// every branch before it, so only the first branches are read and the
// store stays a small multiple of the file, however long the ladder.
TEST_F(AllFormsLayout, LongLaddersAreReadUpToTheBranchLimit) {
    QByteArray source;
    const int branches = 70;
    for (int i = 0; i < branches; ++i)
        source += (i == 0 ? "#If A0 Then\n" : "#ElseIf A" + QByteArray::number(i) + " Then\n") + "Const X" +
                  QByteArray::number(i) + " = " + QByteArray::number(i) +
                  "\n#If B Then\nConst Y = 1\n#End If\n";
    // This "#Else" is the group's 71st branch and also past the limit, so its X0 = -1 is never
    // read.
    source += "#Else\nConst X0 = -1\n#End If\nConst AFTER = 1\n";
    const ConversionRun run = convert(source);
    ASSERT_TRUE(run.Converted);
    // X0 to X63, Y and AFTER.
    EXPECT_EQ(run.IdCounters[1], 66);
    // From the 65th branch's "#ElseIf" (line 321) up to the line before the
    // group's "#End If", which closes it.
    const auto& far = run.skipped[ConversionRun::TooManyBranches];
    // Branches 64 to 69 give 6 × 5 = 30 lines, and the "#Else" with its constant adds 2.
    EXPECT_EQ(far.count, (branches - 64) * 5 + 2);
    ASSERT_FALSE(far.lines.empty());
    EXPECT_EQ(far.lines.front(), 321);
    const QString all = stored();
    // Y is declared in every branch but stored as one declaration, whose copy lists branch after
    // branch with only Y's own inner group; it is stored right after X0.
    EXPECT_TRUE(all.contains(
        QStringLiteral("[Const Y]\n#If A0 Then\n#If B Then\nConst Y = 1\n#End If\n#ElseIf A1 Then\n")))
        << all.left(400).toStdString();
    // Y's copy stops after branch 63 and closes the group with "#End If"; its ID falls between X0
    // and X1.
    EXPECT_TRUE(all.contains(
        QStringLiteral("#ElseIf A63 Then\n#If B Then\nConst Y = 1\n#End If\n#End If\n[Const X1]\n")));
    // X63's copy carries all 63 branch headers before its own, and its ID is the last one before
    // AFTER.
    EXPECT_TRUE(all.contains(QStringLiteral("#ElseIf A63 Then\nConst X63 = 63\n#End If\n[Const AFTER]\n")));
    EXPECT_FALSE(all.contains(QStringLiteral("X64")));
    EXPECT_TRUE(all.contains(QStringLiteral("[Const AFTER]\nConst AFTER = 1\n")));

    QByteArray ladder;
    // 1000 one-line branches: names after K63 are dropped, so no copy holds more than 64 branches
    // and recordCounts[1] stays under 3000.
    for (int i = 0; i < 1000; ++i)
        ladder += (i == 0 ? "#If A0 Then\n" : "#ElseIf A" + QByteArray::number(i) + " Then\n") + "Const K" +
                  QByteArray::number(i) + " = 1\n";
    ladder += "#End If\n";
    const ConversionRun wide = convert(ladder);
    ASSERT_TRUE(wide.Converted);
    EXPECT_EQ(wide.IdCounters[1], 64);
    EXPECT_LT(wide.recordCounts[1], 3000);
}

// Basic takes at most 24 continuations in one statement: one more and the
// whole statement is skipped and reported, none of it read as a statement
// of its own.
TEST_F(AllFormsLayout, AStatementContinuedTooOftenIsSkippedWhole) {
    // continued(head, marks) yields marks + 1 lines carrying marks "_" continuation marks: the
    // head line, marks - 1 lines of "    + 1 _", and a last "    + 1".
    const auto continued = [](const char* head, int marks) {
        QByteArray text = QByteArray(head) + " _\n";
        for (int i = 1; i < marks; ++i)
            text += "    + 1 _\n";
        return text + "    + 1\n";
    };
    const ConversionRun run =
        convert(continued("Const MOST = 1", 24) + continued("Const TOO_MANY = 1", 25) + "Const AFTER = 2\n");
    ASSERT_TRUE(run.Converted);
    const QString all = stored();
    EXPECT_TRUE(all.startsWith(QStringLiteral("[Const MOST]\nConst MOST = 1 _\n    + 1 _\n")))
        << all.toStdString();
    // MOST holds 23 middle "+ 1" lines and the last one, 24 in all, so any "+ 1" kept from
    // TOO_MANY would raise the count.
    EXPECT_EQ(all.count(QStringLiteral("+ 1")), 24);
    EXPECT_FALSE(all.contains(QStringLiteral("TOO_MANY")));
    EXPECT_TRUE(all.endsWith(QStringLiteral("[Const AFTER]\nConst AFTER = 2\n"))) << all.toStdString();
    // Only TOO_MANY's first line, 26, is reported, even though the statement spans 26 lines.
    EXPECT_EQ(skippedText(run).toStdString(), "too many continuations: 26");
}
