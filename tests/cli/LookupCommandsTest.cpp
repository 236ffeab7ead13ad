#include "../browser/BrowserFixture.h"

#include <QFile>
#include <QProcess>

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
        CommandCase{"SearchWithoutText", {"search"}, 2, "", "usage"}),
    [](const auto& info) { return std::string(info.param.label); });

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

} // namespace
