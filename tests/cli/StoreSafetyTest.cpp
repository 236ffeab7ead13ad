// The store survives whatever happens to a conversion: killed at any point,
// out of room, two at once, run by a user who may not write. Driven through
// the real vorquel-cli, since a kill must take a real process with it.
#include "platform/AppError.h"
#include "store/Database.h"
#include "store/StoreStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

namespace {

// Every test here runs the built command-line tool as a separate process, taken from the build's
// binary folder.
const QString Cli = QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli");

// One finished run: crashed is true when the process ended abnormally, whether it stopped itself
// at a named point or was killed on timeout; exitCode means little in that case.
struct Outcome {
    bool crashed = false;
    int exitCode = -1;
    QByteArray out, err;
};

// With a non-empty stopAt, the child gets the whole system environment plus VORQUEL_STOP_AT set to
// that point name, and the tool is meant to stop there. A run still going after 60 seconds is
// killed, and the second wait collects it, so it reports as crashed.
Outcome runProcess(const QString& program, const QStringList& args, const QString& stopAt = {}) {
    QProcess p;
    if (!stopAt.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VORQUEL_STOP_AT"), stopAt);
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    if (!p.waitForFinished(60000))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Converts source into store with the tool's convert command, optionally stopping at the named
// point.
Outcome convert(const QString& source, const QString& store, const QString& stopAt = {}) {
    return runProcess(Cli, {QStringLiteral("convert"), source, QStringLiteral("--store"), store}, stopAt);
}

// A missing or unreadable file gives an empty array, so two absent stores compare equal; the kill
// test relies on this when there was no old store.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERTs here end only this helper, but they still mark the calling test as failed.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// count constants named prefix0, prefix1, ... and as many functions.
QByteArray declarations(int count, const char* prefix) {
    // Each index adds two CRLF lines; for example declarations(2, "X") gives constants X0 = 0 and
    // X1 = 1 and functions XF0 and XF1 from library "k". A count of N therefore leaves exactly N
    // rows in Const after a good conversion.
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += "Public Const " + QByteArray(prefix) + QByteArray::number(i) + " = " + QByteArray::number(i) +
                "\r\n";
        text += "Declare Function " + QByteArray(prefix) + "F" + QByteArray::number(i) +
                " Lib \"k\" () As Long\r\n";
    }
    return text;
}

// Records in Const, or -1 when the file is no whole store.
int constants(const QString& store) {
    // Opening the store read-only, or preparing the count, throws AppError when the file is no
    // store; that case, like a step that yields no row, becomes -1.
    try {
        Database db(store, Database::Mode::ReadOnly);
        Database::Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM Const"));
        return sqlite3_step(st.get()) == SQLITE_ROW ? sqlite3_column_int(st.get(), 0) : -1;
    } catch (const AppError&) {
        return -1;
    }
}

QStringList leftovers(const QString& folder) {
    // Temporary files from a conversion start with a dot, so QDir::Hidden is needed for the glob
    // to see them on Unix.
    return QDir(folder).entryList({QStringLiteral(".*.tmp*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// Runs eight cases: four stop points, each with and without an existing store. Point "record:3000"
// is the last record of the 3000-declaration source.
TEST(StoreSafety, AConversionKilledAtAnyPointLeavesTheOldStoreAsItWas) {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("s.mdb"));
    const QString oldSource = dir.filePath(QStringLiteral("old.txt"));
    const QString newSource = dir.filePath(QStringLiteral("new.txt"));
    write(oldSource, declarations(10, "OLD"));
    write(newSource, declarations(3000, "NEW"));

    // Each pass starts from scratch: the store is removed, then rebuilt from the ten-declaration
    // source only when hadStore is true.
    for (bool hadStore : {true, false}) {
        for (const char* point : {"before-first-record", "record:1", "record:3000", "before-rename"}) {
            QFile::remove(store);
            if (hadStore) {
                ASSERT_EQ(convert(oldSource, store).exitCode, 0);
            }
            const QByteArray before = bytesOf(store);

            // Stopping at a named point must leave exactly one temporary file beside the store and
            // the store's bytes unchanged.
            const Outcome killed = convert(newSource, store, QString::fromLatin1(point));
            EXPECT_TRUE(killed.crashed) << point;
            EXPECT_EQ(QFileInfo::exists(store), hadStore) << point;
            EXPECT_EQ(bytesOf(store), before) << point << ": the old store must be untouched";
            EXPECT_EQ(leftovers(dir.path()).size(), 1u) << point << ": the killed run's file stays behind";

            // The next run clears the leftover away and finishes.
            const Outcome next = convert(newSource, store);
            EXPECT_EQ(next.exitCode, 0) << point << next.err.toStdString();
            // 3000 constants show the whole new source went in, not the old store's ten.
            EXPECT_EQ(constants(store), 3000) << point;
            EXPECT_EQ(leftovers(dir.path()), QStringList()) << point;
        }
    }
}

TEST(StoreSafety, AFullFileSystemLeavesTheOldStoreAsItWas) {
    // Only root may create a private mount namespace and mount a tmpfs, so other users skip.
    if (geteuid() != 0)
        GTEST_SKIP() << "a small file system of our own needs root (unshare -m and mount)";
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));
    const QString oldStore = dir.filePath(QStringLiteral("old.mdb"));
    write(dir.filePath(QStringLiteral("old.txt")), declarations(10, "OLD"));
    ASSERT_EQ(convert(dir.filePath(QStringLiteral("old.txt")), oldStore).exitCode, 0);
    write(dir.filePath(QStringLiteral("big.txt")), declarations(20000, "BIG"));

    // The mount lives only as long as this private mount namespace, so the
    // checks are made inside it.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 77\n"
                       "cp \"$2\" \"$1/s.mdb\"\n"
                       "\"$3\" convert \"$4\" --store \"$1/s.mdb\" 2>&1; echo \"status=$?\"\n"
                       "cmp -s \"$2\" \"$1/s.mdb\" && echo same\n"
                       "echo \"left=$(ls -A \"$1\" | tr '\\n' ' ')\"\n");
    // The script's positional arguments map as $0 "sh", $1 the small folder, $2 the old store, $3
    // the tool, $4 the 20000-declaration source. That source is meant to outgrow the 256 KB tmpfs,
    // and each check's result is printed to stdout for the test to read.
    const Outcome r =
        runProcess(QStringLiteral("unshare"),
                   {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                    QStringLiteral("sh"), small, oldStore, Cli, dir.filePath(QStringLiteral("big.txt"))});
    // The script exits 77 itself when the mount fails. A non-zero exit with no output means
    // unshare or sh did not get that far either, so both cases skip.
    if (r.exitCode == 77 || (r.exitCode != 0 && r.out.isEmpty()))
        GTEST_SKIP() << "mounting is refused here: " << r.err.toStdString();
    const QString out = QString::fromUtf8(r.out);
    // The conversion must fail with status 1, leave the store byte-identical to the old one, and
    // leave only s.mdb in the folder; the trailing space comes from tr.
    EXPECT_TRUE(out.contains(QStringLiteral("status=1\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nsame\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("left=s.mdb \n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(small + QStringLiteral("/s.mdb")))
        << "the report names the store: " << out.toStdString();
    // Neither the report nor the folder listing may show a temporary name.
    EXPECT_FALSE(out.contains(QStringLiteral(".tmp"))) << out.toStdString();
    // The user's to mend, in words that say so; no report for the developers.
    EXPECT_TRUE(out.contains(QStringLiteral("ﾃﾞｨｽｸがいっぱいで"))) << out.toStdString();
    // The report must contain the first text and neither of the other two.
    EXPECT_FALSE(out.contains(QStringLiteral("ｼｽﾃﾑｴﾗｰ"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("[Details]"))) << out.toStdString();
}

// Twelve rounds raise the chance of the two runs overlapping in different ways.
TEST(StoreSafety, TwoConversionsIntoOneStoreBothFinishAndSayWhatHappened) {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("s.mdb"));
    const QString a = dir.filePath(QStringLiteral("a.txt")), b = dir.filePath(QStringLiteral("b.txt"));
    write(a, declarations(400, "A"));
    write(b, declarations(700, "B"));
    for (int round = 0; round < 12; ++round) {
        QProcess first, second;
        first.start(Cli, {QStringLiteral("convert"), a, QStringLiteral("--store"), store});
        second.start(Cli, {QStringLiteral("convert"), b, QStringLiteral("--store"), store});
        ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
        EXPECT_EQ(first.exitCode(), 0) << round << first.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << round << second.readAllStandardError().toStdString();
        const int count = constants(store);
        // 400 or 700 means the store holds one source whole; any other count would mean a mix or a
        // partial store.
        EXPECT_TRUE(count == 400 || count == 700) << round << ": " << count;
        EXPECT_TRUE(StoreStamp::read(store).isOurs()) << round;
        EXPECT_EQ(leftovers(dir.path()), QStringList()) << round;
    }
}

// Root writes where it likes, so these run as an ordinary user; a machine
// that cannot switch to one fails them rather than pass them untested.
TEST(StoreSafety, WhatAnOrdinaryUserMayNotChangeIsLeftAsItWas) {
    // Asserts rather than skips, as the comment above says.
    ASSERT_EQ(geteuid(), 0u) << "switching to an unprivileged user needs root";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) << "setpriv is missing";
    QTemporaryDir dir;
    // Qt permission flags are written in hex, one digit each for owner, user, group and others:
    // 0x7755 lets everyone enter the folder and read the source.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
    const QString source = dir.filePath(QStringLiteral("d.txt"));
    write(source, declarations(5, "N"));

    // 0x5555 is read and execute with no write, 0x6666 read and write, 0x4444 read only, each for
    // all four classes.
    const auto all = QFileDevice::Permissions(0x7777);
    const auto readable = QFileDevice::Permissions(0x5555);
    const auto rw = QFileDevice::Permissions(0x6666);
    const auto ro = QFileDevice::Permissions(0x4444);
    const struct {
        const char* what;
        QFileDevice::Permissions folder, store;
        bool replaced;
        const char* errContains;
    } cases[] = {
        {"folder not writable", readable, rw, false, "CJet.CreateMDB"},
        {"store marked read-only", all, ro, false, "CJet.CreateMDB"},
        {"store writable in a writable folder", all, rw, true, ""},
    };
    // Each case gets its own numbered folder, 1, 2 and 3, with a store first written as root.
    int n = 0;
    for (const auto& c : cases) {
        const QString folder = dir.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString store = folder + QStringLiteral("/s.mdb");
        ASSERT_EQ(convert(source, store).exitCode, 0);
        ASSERT_TRUE(QFile::setPermissions(store, c.store));
        ASSERT_TRUE(QFile::setPermissions(folder, c.folder));
        const QByteArray before = bytesOf(store);

        // The tool runs as nobody in group nogroup with no supplementary groups, so only the
        // others bits apply to it.
        const Outcome r = runProcess(QStringLiteral("setpriv"),
                                     {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                      QStringLiteral("--clear-groups"), Cli, QStringLiteral("convert"),
                                      source, QStringLiteral("--store"), store});
        // A refused write must end with exit code 1, and the store's bytes change exactly when the
        // case expects a replacement.
        EXPECT_EQ(r.exitCode, c.replaced ? 0 : 1) << c.what << ": " << r.err.toStdString();
        EXPECT_EQ(bytesOf(store) == before, !c.replaced) << c.what;
        // Owner, group and others: the bits the file carries, not what we may do.
        EXPECT_EQ(QFileInfo(store).permissions() & 0x7077, c.store & 0x7077) << c.what << ": mode bits kept";
        EXPECT_EQ(leftovers(folder), QStringList()) << c.what;
        if (!c.replaced) {
            // A refusal is reported as one line that names the store and the expected text, and
            // never a temporary name.
            EXPECT_EQ(r.err.count('\n'), 1) << c.what;
            EXPECT_TRUE(r.err.contains(c.errContains)) << c.what << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QFile::encodeName(store))) << c.what << ": " << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(".tmp")) << c.what;
        }
        // The closing part reuses folder 1, which the first case left unwritable.
        QFile::setPermissions(folder, all);
    }

    // A source the user may not read: the old store stays, the reason is said.
    const QString store = dir.filePath(QStringLiteral("1/s.mdb"));
    const QByteArray before = bytesOf(store);
    // Owner-only read and write on a root-owned file keeps nobody from reading the source.
    ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const Outcome r = runProcess(QStringLiteral("setpriv"),
                                 {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                  QStringLiteral("--clear-groups"), Cli, QStringLiteral("convert"), source,
                                  QStringLiteral("--store"), store});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // The reason must be given in words, and the store must keep its bytes.
    EXPECT_TRUE(r.err.contains("no permission to read it")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("(70)")) << r.err.toStdString();
    EXPECT_EQ(bytesOf(store), before);
}
