#include "support/StoreFixture.h"

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "store/Database.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

using namespace BrowserTest;

namespace {

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct CommandCase {
    const char* label;
    QStringList arguments; // --store is added
    int exitCode;
    QByteArray out;
    QByteArray errContains; // empty: stderr must be empty
    friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.label; }
};

class Commands : public StoreFixture, public ::testing::WithParamInterface<CommandCase> {
protected:
    Outcome run(QStringList arguments, const QString& store) {
        arguments << QStringLiteral("--store") << store;
        QProcess p;
        p.start(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"), arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }
};

TEST_P(Commands, PrintTheWindowsLists) {
    buildStore();
    const CommandCase& c = GetParam();
    const Outcome o = run(c.arguments, gMdbPath);
    EXPECT_EQ(o.exitCode, c.exitCode);
    EXPECT_EQ(o.out, c.out);
    if (c.errContains.isEmpty())
        EXPECT_EQ(o.err, QByteArray());
    else
        EXPECT_TRUE(o.err.contains(c.errContains)) << o.err.toStdString();
}

const QByteArray AbortLf = "Declare Function abort Lib \"msvcrt\" () As Long\n";
const QByteArray PointApiLf = "Type POINTAPI\n\tx As Long\n\ty As Long\nEnd Type\n";

INSTANTIATE_TEST_SUITE_P(
    Fixture, Commands,
    ::testing::Values(
        CommandCase{"ListLowerCaseLetter", {"list", "functions", "a"}, 0, "abort\nAddAtom\nArc\n", {}},
        CommandCase{"ListByNumber", {"list", "1", "A"}, 0, "ALL_ACCESS\n", {}},
        CommandCase{"ListNothing", {"list", "types", "Z"}, 0, "", {}},
        CommandCase{"ListBadCategory", {"list", "members", "A"}, 2, "", "unknown category"},
        CommandCase{"ListBadLetter", {"list", "functions", "_"}, 2, "", "LETTER"},
        CommandCase{"ListTwoLetters", {"list", "functions", "AB"}, 2, "", "LETTER"},
        CommandCase{"ListNoLetter", {"list", "functions"}, 2, "", "usage"},
        // Every category, every match, in the order of the arguments.
        CommandCase{"ShowEveryMatch",
                    {"show", "POINTAPI", "abort", "WM_CLOSE"},
                    0,
                    "Public Const POINTAPI = 1\n" + PointApiLf + AbortLf +
                        "Public Const WM_CLOSE = &H10\nPublic Const WM_CLOSE = 16\n",
                    {}},
        CommandCase{"ShowOneCategory", {"show", "POINTAPI", "--category", "types"}, 0, PointApiLf, {}},
        CommandCase{"ShowCaseMatters", {"show", "ABORT", "abort"}, 1, AbortLf, "'ABORT'"},
        CommandCase{"ShowNoMatchStillPrintsTheRest", {"show", "nothing", "abort"}, 1, AbortLf, "'nothing'"},
        CommandCase{"ShowClipboardBytes",
                    {"show", "Arc", "NOMEMBERS", "--crlf"},
                    0,
                    (splitDeclaration() + CrLf + QStringLiteral("Type NOMEMBERS") + CrLf).toLatin1(),
                    {}},
        CommandCase{"ShowBadCategory", {"show", "abort", "--category", "3"}, 2, "", "unknown category"},
        CommandCase{"ShowIgnoringCase", {"show", "ABORT", "--ignore-case"}, 0, AbortLf, {}},
        CommandCase{"ShowPrivate",
                    {"show", "WM_CLOSE", "--scope", "private"},
                    0,
                    "Private Const WM_CLOSE = &H10\nPrivate Const WM_CLOSE = 16\n",
                    {}},
        CommandCase{
            "ShowPublicWithTypes",
            {"show", "POINTAPI", "NOMEMBERS", "--category", "types", "--scope=public", "--with-types"},
            0,
            "Public Type POINTAPI\n\tx As Long\n\ty As Long\nEnd Type\nPublic Type NOMEMBERS\n",
            {}},
        CommandCase{"ShowBadScope", {"show", "abort", "--scope", "friend"}, 2, "", "unknown scope"},
        // Search: the find window's matches and order, one line each.
        CommandCase{
            "SearchEveryCategory", {"search", "point"}, 0, "constants\tPOINTAPI\ntypes\tPOINTAPI\n", {}},
        CommandCase{"SearchOneCategoryAnyWidth",
                    {"search", "ｗｍ＿", "--category", "constants"},
                    0,
                    "constants\tWM_CLOSE\nconstants\tWM_CLOSE\n",
                    {}},
        CommandCase{"SearchTheText", {"search", "MSVCRT", "--text"}, 0, "functions\tabort\n", {}},
        CommandCase{"SearchNamesOnly", {"search", "MSVCRT"}, 1, "", {}},
        CommandCase{"SearchWithoutText", {"search"}, 2, "", "usage"},
        // Search by value: &H10 and 16 are one value; the same 32 bits meet.
        CommandCase{"SearchByValue",
                    {"search", "--value", "16"},
                    0,
                    "constants\tWM_CLOSE\t16\nconstants\tWM_CLOSE\t16\n",
                    {}},
        CommandCase{
            "SearchByHexValue", {"search", "&HF0000", "--value"}, 0, "constants\tALL_ACCESS\t983040\n", {}},
        CommandCase{"SearchByCValue", {"search", "--value", " 0x1 "}, 0, "constants\tPOINTAPI\t1\n", {}},
        CommandCase{"SearchByValueNoneHas", {"search", "--value", "-16"}, 1, "", {}},
        CommandCase{"SearchByValueNotANumber", {"search", "--value", "WM_CLOSE"}, 2, "", "no number"},
        CommandCase{"SearchByValueAndText", {"search", "--value", "16", "--text"}, 2, "", "--value"},
        CommandCase{"ShowRefusesValue", {"show", "WM_CLOSE", "--value"}, 2, "", "belongs to search"}),
    [](const auto& info) { return std::string(info.param.label); });

// The question users ask after a call fails, on the real file read in every
// form: error 5 is ERROR_ACCESS_DENIED first; KEY_READ's expression of other
// constants is worked out.
TEST_F(Commands, ValueSearchOnTheRealFile) {
    {
        ConversionRun conversion;
        conversion.run(TestSupport::sharedDeclarationFile(), ConversionRun::Reading::AllForms);
        ASSERT_TRUE(conversion.Converted);
        gJet.Disconnect();
    }
    const Outcome five =
        run({QStringLiteral("search"), QStringLiteral("--value"), QStringLiteral("5")}, gMdbPath);
    EXPECT_EQ(five.exitCode, 0);
    EXPECT_TRUE(five.out.startsWith("constants\tERROR_ACCESS_DENIED\t5\n"))
        << five.out.left(200).toStdString();
    const Outcome denied =
        run({QStringLiteral("search"), QStringLiteral("--value"), QStringLiteral("0x80070005")}, gMdbPath);
    EXPECT_EQ(denied.out, "constants\tERROR_ACCESS_DENIED\t5\nconstants\tE_ACCESSDENIED\t-2147024891\n");
    const Outcome keyRead =
        run({QStringLiteral("search"), QStringLiteral("--value"), QStringLiteral("&H20019")}, gMdbPath);
    EXPECT_TRUE(keyRead.out.contains("constants\tKEY_READ\t131097\n")) << keyRead.out.toStdString();
}

// A store that is missing or is not one gives one line and status 1, and no
// report box text.
TEST_F(Commands, UnusableStoreGivesOneLine) {
    const QString missing = folder() + QStringLiteral("/missing.mdb");
    const QString randomBytes = writeFile(QStringLiteral("random.mdb"), QByteArray(4096, '\x5a'));
    const QString empty = writeFile(QStringLiteral("empty.mdb"), QByteArray());
    for (const QString& store : {missing, randomBytes, empty}) {
        for (const QStringList& arguments : {QStringList{"list", "0", "A"}, QStringList{"show", "abort"}}) {
            const Outcome o = run(arguments, store);
            EXPECT_EQ(o.exitCode, 1) << store.toStdString();
            EXPECT_EQ(o.out, QByteArray());
            EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
            EXPECT_TRUE(o.err.contains(QFile::encodeName(store))) << o.err.toStdString();
        }
    }
}

// A store of the four tables without our column checks, as another tool or a
// damaged file may hold them.
void writeLooseStore(const QString& path, const QString& idLiteral) {
    Database db(path, Database::Mode::CreateNew);
    for (const char* table : {"Api", "Const", "Type"})
        db.execute(
            QStringLiteral("CREATE TABLE %1(ID, IDKid, Prefix, Name, Define)").arg(QLatin1String(table)));
    db.execute(QStringLiteral("CREATE TABLE TypeItem(ID, IDParent, Define)"));
    db.execute(
        QStringLiteral("INSERT INTO Api VALUES (%1, 1, 65, 'abort', 'Declare Function abort Lib \"c\" ()')")
            .arg(idLiteral));
}

TEST_F(Commands, IdsTheListCannotHoldGiveOneLine) {
    for (const char* id : {"'abc'", "4294967296", "-2147483649", "x'00'"}) {
        const QString store =
            folder() + QStringLiteral("/loose%1.mdb").arg(QString::number(qHash(QLatin1String(id))));
        writeLooseStore(store, QLatin1String(id));
        for (const QStringList& arguments : {QStringList{"list", "0", "A"}, QStringList{"show", "abort"}}) {
            const Outcome o = run(arguments, store);
            EXPECT_EQ(o.exitCode, 1) << id << " " << arguments.front().toStdString();
            EXPECT_EQ(o.out, QByteArray()) << id;
            EXPECT_EQ(o.err.count('\n'), 1) << id << ": " << o.err.toStdString();
        }
    }
}

TEST_F(Commands, ALockedStoreIsWaitedForAndThenSaidToBeLocked) {
    buildStore();
    Database holder(gMdbPath, Database::Mode::OpenExisting);
    holder.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    // Held for the whole wait: the one line says what is wrong.
    Outcome o = run({"list", "0", "A"}, gMdbPath);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("database is locked")) << o.err.toStdString();
    EXPECT_FALSE(o.err.contains("not a declaration store")) << o.err.toStdString();

    // Let go during the wait: the reader goes on as if nothing happened.
    QProcess p;
    p.start(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"),
            {QStringLiteral("list"), QStringLiteral("0"), QStringLiteral("A"), QStringLiteral("--store"),
             gMdbPath});
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(500);
    holder.execute(QStringLiteral("COMMIT"));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("abort\nAddAtom\nArc\n"));
}

// Output that never reached its file is a failure with its cause on stderr;
// a reader that has gone away (a closed pipe) is no failure worth a word.
TEST_F(Commands, OutputThatCannotBeWrittenFailsAndAClosedPipeEndsQuietly) {
    buildStore();
    const QList<QStringList> commands = {
        {"list", "0", "A"}, {"show", "abort"}, {"search", "point"}, {"where"}};
    for (const QStringList& arguments : commands) {
        QProcess full;
        full.setStandardOutputFile(QStringLiteral("/dev/full"));
        full.start(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"),
                   arguments + QStringList{QStringLiteral("--store"), gMdbPath});
        ASSERT_TRUE(full.waitForFinished(60000));
        EXPECT_EQ(full.exitStatus(), QProcess::NormalExit) << arguments.front().toStdString();
        EXPECT_EQ(full.exitCode(), 1) << arguments.front().toStdString();
        const QString err = QString::fromUtf8(full.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("ディスクがいっぱいです"))) << err.toStdString();
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();

        // The reader is gone before a byte is written; with SIGPIPE ignored, as
        // some shells and services start their children, the write fails
        // with EPIPE instead of ending the process.
        const QString err2 = folder() + QStringLiteral("/pipe.err");
        QProcess pipe;
        pipe.start(
            QStringLiteral("sh"),
            QStringList{
                QStringLiteral("-c"),
                QStringLiteral("trap '' PIPE; { sleep 0.3; \"$0\" \"$@\" 2>\"%1\"; } | true").arg(err2),
                QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli")} +
                arguments + QStringList{QStringLiteral("--store"), gMdbPath});
        ASSERT_TRUE(pipe.waitForFinished(60000));
        QFile errFile(err2);
        ASSERT_TRUE(errFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(errFile.readAll(), QByteArray()) << arguments.front().toStdString();
    }
}

TEST(TerminalText, ControlsAreShownEscapedExceptOurLineEndsAndAMembersTab) {
    const struct {
        QString text;
        bool keepLeadingTab;
        QString shown;
    } cases[] = {
        {QStringLiteral("plain \\ text\n"), false, QStringLiteral("plain \\ text\n")},
        {QStringLiteral("a\x1b[2Jb\n"), false, QStringLiteral("a\\x1B[2Jb\n")},
        {QStringLiteral("\x7f\u0085\x01\n"), false, QStringLiteral("\\x7F\\x85\\x01\n")},
        {QStringLiteral("evil\u202Etxt.exe\u2066\n"), false, QStringLiteral("evil\\u202Etxt.exe\\u2066\n")},
        {QStringLiteral("\tx As Long\r\n\ty\tz\r\n"), true, QStringLiteral("\tx As Long\r\n\ty\\x09z\r\n")},
        {QStringLiteral("\t\tdouble\n"), true, QStringLiteral("\t\\x09double\n")},
        {QStringLiteral("\tname\n"), false, QStringLiteral("\\x09name\n")},
        {QStringLiteral("日本語のままで\n"), false, QStringLiteral("日本語のままで\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalText::escapeControls(c.text, c.keepLeadingTab), c.shown) << c.text.toStdString();
}

TEST_F(Commands, NamesWithControlsAreEscapedOnATerminalAndExactInAPipe) {
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_FAIL() << "the terminal case needs 'script' (util-linux)";
    buildStore("Declare Function E\x1b]0;owned\x07x Lib \"k\" ()\r\nType E\xe2\x80\xaeT\r\n\tx\x1b[2J As "
               "Long\r\nEnd Type\r\n");
    const Outcome piped = run({"list", "0", "E"}, gMdbPath);
    EXPECT_EQ(piped.out, QByteArray("E\x1b]0;owned\x07x\n"));

    auto onTerminal = [&](const QString& command) {
        QProcess p;
        p.start(QStringLiteral("script"), {QStringLiteral("-qec"),
                                           QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli ") + command +
                                               QStringLiteral(" --store '") + gMdbPath + QLatin1Char('\''),
                                           QStringLiteral("/dev/null")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.readAllStandardOutput();
    };
    const QByteArray listed = onTerminal(QStringLiteral("list 0 E"));
    EXPECT_TRUE(listed.contains("E\\x1B]0;owned\\x07x")) << listed.toStdString();
    EXPECT_FALSE(listed.contains('\x1b'));
    const QByteArray shown = onTerminal(QString::fromUtf8("show --category types E\xe2\x80\xaeT"));
    EXPECT_TRUE(shown.contains("Type E\\u202ET")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("\tx\\x1B[2J As Long")) << shown.toStdString();
    EXPECT_FALSE(shown.contains('\x1b'));
}

} // namespace

namespace {

// A store read in all forms keeps a conditional group as one declaration
// whose text holds the directive lines: a scope must reach every declaration
// line in it, a type group included, and the type it holds is found by name.
TEST_F(Commands, ScopeAndTypesReachEveryLineOfAConditionalGroup) {
    const QString source = writeFile(
        QStringLiteral("group.txt"),
        "#If Win64 Then\r\nDeclare PtrSafe Function GetTickCount Lib \"kernel32\" () As LongLong\r\n#Else\r\n"
        "Public Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n#End If\r\n"
        "#If Win64 Then\r\nType BOX\r\n\tp As LongPtr\r\nEnd Type\r\n#Else\r\nType BOX\r\n\tp As Long\r\nEnd "
        "Type\r\n"
        "#End If\r\nDeclare Function UseBox Lib \"x\" (b As BOX) As Long\r\n");
    ASSERT_EQ(run({"convert", source, "--all-forms"}, gMdbPath).exitCode, 0);
    const Outcome o = run({"show", "GetTickCount", "UseBox", "--scope", "private", "--with-types"}, gMdbPath);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(
        o.out,
        "#If Win64 Then\nPrivate Type BOX\n\tp As LongPtr\nEnd Type\n#Else\nPrivate Type BOX\n"
        "\tp As Long\nEnd Type\n#End If\n"
        "#If Win64 Then\nPrivate Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As LongLong\n"
        "#Else\nPrivate Declare Function GetTickCount Lib \"kernel32\" () As Long\n#End If\n"
        "Private Declare Function UseBox Lib \"x\" (b As BOX) As Long\n");
}

// The order of the find window, line by line: names equal to the query,
// then beginning with it, then containing it, a function's own name before
// its exported one (a third column), the text last; blanks around the query
// ignored. The web page's test runs the same queries on the same file and
// compares the page with these lines.
TEST_F(Commands, SearchPutsTheBestGuessFirst) {
    const QString source = QStringLiteral(VORQUEL_TEST_DATA "/../web/data/finding.txt");
    ASSERT_EQ(run({"convert", source, "--all-forms"}, gMdbPath).exitCode, 0);
    const QByteArray sendMessage = "functions\tSendMessage\nfunctions\tSendMessageTimeout\n"
                                   "constants\tSENDMESSAGE_LIMIT\nfunctions\tSendMsg\tSendMessageA\n"
                                   "functions\tICSendMessage\nfunctions\tICSend\tICSendMessage\n";
    const QByteArray rect = "types\tRECT\nconstants\tRECT_FLAG\ntypes\tRECTL\nfunctions\tGetWindowRect\n"
                            "types\tSMALL_RECT\nfunctions\tFrameIt\tFrameRect\n";
    const QByteArray byExport = "functions\tSendMessage\tSendMessageA\nfunctions\tSendMsg\tSendMessageA\n";
    const struct {
        QStringList args;
        QByteArray out;
    } cases[] = {
        {{"sendmessage"}, sendMessage},
        {{"sendmessage", "--text"}, sendMessage + "functions\tHookCalls\nconstants\tMSG_SENT\n"},
        {{"SendMessageA"}, byExport},
        {{QStringLiteral(" \u3000SendMessageA\u3000 ")}, byExport},
        {{"rtlmovememory"},
         "functions\tRtlMoveMemory\nfunctions\tCopyMemory\tRtlMoveMemory\nfunctions\tMoveMemory\tRtlMoveMemor"
         "y\n"},
        {{"rect"}, rect},
        {{QStringLiteral("\u3000ＲＥＣＴ")}, rect},
        {{"rect", "--category", "types"}, "types\tRECT\ntypes\tRECTL\ntypes\tSMALL_RECT\n"},
        // Both branches of a grouped declaration are its exported names.
        {{"getwindowlonga"},
         "functions\tGetWindowLong\tGetWindowLongA\nfunctions\tGetWindowLongPtr\tGetWindowLongA\n"},
        {{"GetWindowLongPtrA"}, "functions\tGetWindowLongPtr\tGetWindowLongPtrA\n"},
        {{"_lopen"}, "functions\tlopen\t_lopen\n"},
        {{"wideexport"}, "functions\tWideName\tＷｉｄｅＥｘｐｏｒｔ\n"},
        {{"inacomment", "--text"}, ""},
        {{" "}, ""},
    };
    for (const auto& c : cases) {
        const Outcome o = run(QStringList{"search"} + c.args, gMdbPath);
        EXPECT_EQ(o.exitCode, c.out.isEmpty() ? 1 : 0) << c.args.join(' ').toStdString();
        EXPECT_EQ(o.out, c.out) << c.args.join(' ').toStdString();
        EXPECT_EQ(o.err, QByteArray()) << c.args.join(' ').toStdString();
    }
}

// "show --ignore-case" finds what search finds: case and the width of
// letters and kana do not matter.
TEST_F(Commands, ShowIgnoringCaseFollowsTheFindWindowsRule) {
    const QString source =
        writeFile(QStringLiteral("wide.txt"), "Const Déjà = 1\r\nConst ｍａｘ = 2\r\nConst Other = 3\r\n");
    ASSERT_EQ(run({"convert", source, "--all-forms"}, gMdbPath).exitCode, 0);
    Outcome o = run({"show", "DÉJÀ", "ＭＡＸ", "--ignore-case"}, gMdbPath);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, QByteArray("Const Déjà = 1\nConst ｍａｘ = 2\n"));
    o = run({"show", "max", "--ignore-case"}, gMdbPath);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, QByteArray("Const ｍａｘ = 2\n"));
    EXPECT_EQ(run({"show", "DÉJÀ"}, gMdbPath).exitCode, 1);
}

// Another program puts a new store in place between the two reads of a
// command (the test seam stands where a race would): what the command prints
// still comes from the store it began with, never a mix of the two.
TEST_F(Commands, ACommandReadsOneStoreWhateverReplacesItMeanwhile) {
    const QByteArray first =
        "Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
        "Declare Function ConnectNamedPipe Lib \"kernel32\" (ByVal h As Long) As Long\r\n"
        "Type T1\r\n\tx As Long\r\nEnd Type\r\n";
    const QString second =
        writeFile(QStringLiteral("second.txt"),
                  "Declare Function ConnectNamedPipe Lib \"kernel32\" (ByVal h As Long) As Long\r\n"
                  "Declare Function GetTickCount Lib \"kernel32\" () As Long\r\nType T1\r\n\ty As "
                  "Long\r\nEnd Type\r\n");
    const struct {
        QStringList args;
        std::string out;
    } cases[] = {
        {{"show", "GetTickCount"}, "Declare Function GetTickCount Lib \"kernel32\" () As Long\n"},
        {{"show", "T1", "--with-types", "--scope", "private"}, "Private Type T1\n\tx As Long\nEnd Type\n"},
        {{"search", "x As Long", "--text"}, "types\tT1\n"},
    };
    for (const auto& c : cases) {
        buildStore(first);
        int replaced = 0;
        CJet::Hold::setBetweenSteps([&] {
            ++replaced;
            EXPECT_EQ(run({"convert", second}, gMdbPath).exitCode, 0);
        });
        const Cli::Arguments args =
            Cli::parse(c.args.mid(1) + QStringList{QStringLiteral("--store"), gMdbPath});
        ::testing::internal::CaptureStdout();
        const int status =
            c.args.front() == QLatin1String("show") ? Cli::showCommand(args) : Cli::searchCommand(args);
        const std::string out = ::testing::internal::GetCapturedStdout();
        CJet::Hold::setBetweenSteps(nullptr);
        EXPECT_EQ(replaced, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(status, 0) << c.args.join(' ').toStdString();
        EXPECT_EQ(out, c.out) << c.args.join(' ').toStdString();
        EXPECT_FALSE(gJet.isConnected());
    }
}

} // namespace
