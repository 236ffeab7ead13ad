#include "support/TestSupport.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/StoreStamp.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

struct Result {
    int exitCode;
    QString out;
    QString err;
};

Result cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"), args);
    // A run that hangs (reading a pipe, a device) fails the case, not the suite.
    if (!p.waitForFinished(20000))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CliConvert, ConvertsReportsAndLeavesTheStoreAloneOnABadSource) {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("s.mdb"));
    const QString source = dir.filePath(QStringLiteral("d.txt"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\nType P\r\n\tx As Long\r\nEnd Type\r\n");
    }
    Result r = cli({QStringLiteral("convert"), source, QStringLiteral("--store"), store});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Api 1, Const 0, Type 1, TypeItem 1 records")))
        << r.out.toStdString();
    const QByteArray before = bytesOf(store);

    r = cli({QStringLiteral("convert"), dir.filePath(QStringLiteral("missing.txt")),
             QStringLiteral("--store"), store});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("missing.txt: no such file"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("(53)"))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(bytesOf(store), before);

    // A folder named as SOURCE is no declaration file either.
    r = cli({QStringLiteral("convert"), dir.path(), QStringLiteral("--store"), store});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("a folder, not a file"))) << r.err.toStdString();
    EXPECT_EQ(bytesOf(store), before);

    // The store cannot be written: one line on stderr, status 1, no crash.
    r = cli({QStringLiteral("convert"), source, QStringLiteral("--store"),
             dir.filePath(QStringLiteral("no/s.mdb"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("CJet.CreateMDB"))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
}

TEST(CliConvert, UsageErrorsExitTwo) {
    for (const QStringList& args :
         {QStringList{QStringLiteral("convert")}, QStringList{QStringLiteral("frobnicate")},
          QStringList{QStringLiteral("convert"), QStringLiteral("a"), QStringLiteral("b")},
          QStringList{QStringLiteral("convert"), QStringLiteral("a"), QStringLiteral("--x")},
          QStringList{QStringLiteral("convert"), QStringLiteral("a"), QStringLiteral("--store")},
          // An empty store name is a slip, not the default store.
          QStringList{QStringLiteral("convert"), QStringLiteral("a"), QStringLiteral("--store"), QString()},
          QStringList{QStringLiteral("convert"), QStringLiteral("a"), QStringLiteral("--store=")}}) {
        const Result r = cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage"))) << r.err.toStdString();
    }
    const Result help = cli({QStringLiteral("convert"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("convert SOURCE")));
}

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QByteArray Declarations = "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n";

} // namespace

TEST(CliConvert, OnlyADeclarationStoreOrANewPathIsReplaced) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("d.txt"));
    write(source, Declarations);
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
    Database(foreign, Database::Mode::CreateNew).execute(QStringLiteral("CREATE TABLE Api(x)"));
    // What an earlier build made: the four tables, without our mark.
    const QString unmarked = dir.filePath(QStringLiteral("unmarked.mdb"));
    {
        Database db(unmarked, Database::Mode::CreateNew);
        for (const QString& statement : Schema::createStatements())
            db.execute(statement);
    }
    write(dir.filePath(QStringLiteral("empty.mdb")), QByteArray());
    write(dir.filePath(QStringLiteral("other.txt")), "Declare Sub Other Lib \"k\" ()\r\n");

    const struct {
        const char* what;
        QString store;
        int exitCode;
        const char* errContains;
    } cases[] = {
        {"a path not there yet", dir.filePath(QStringLiteral("new.mdb")), 0, ""},
        {"a store of an earlier build", unmarked, 0, ""},
        {"the source itself", source, 1, "same file"},
        {"the source by another path", dir.path() + QStringLiteral("/./d.txt"), 1, "same file"},
        {"another text file", dir.filePath(QStringLiteral("other.txt")), 1, "not a declaration store"},
        {"an empty file", dir.filePath(QStringLiteral("empty.mdb")), 1, "not a declaration store"},
        {"a database of some other program", foreign, 1, "not a declaration store"},
        {"a device", QStringLiteral("/dev/null"), 1, "not a declaration store"},
        {"a pipe", fifo, 1, "not a declaration store"},
        {"a folder", dir.path(), 1, "not a declaration store"},
    };
    for (const auto& c : cases) {
        const QFileInfo before(c.store);
        const QByteArray bytes = before.isFile() ? bytesOf(c.store) : QByteArray();
        const Result r = cli({QStringLiteral("convert"), source, QStringLiteral("--store"), c.store});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_TRUE(StoreStamp::read(c.store).isOurs()) << c.what;
            continue;
        }
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.errContains))) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QFileInfo(c.store).fileName()))
            << c.what << ": the message names the file";
        const QFileInfo after(c.store);
        EXPECT_EQ(after.isFile(), before.isFile()) << c.what;
        EXPECT_EQ(after.isDir(), before.isDir()) << c.what;
        if (before.isFile()) {
            EXPECT_EQ(bytesOf(c.store), bytes) << c.what;
        }
    }
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST(CliConvert, ASourceThatIsNoFileOrHoldsNoDeclarationKeepsTheStore) {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("s.mdb"));
    const QString source = dir.filePath(QStringLiteral("d.txt"));
    write(source, Declarations);
    ASSERT_EQ(cli({QStringLiteral("convert"), source, QStringLiteral("--store"), store}).exitCode, 0);
    const QByteArray before = bytesOf(store);

    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QByteArray picture("GIF89a");
    for (int i = 0; i < 2000; ++i)
        picture.append(static_cast<char>(i * 131 % 256));
    const QString pictureFile = dir.filePath(QStringLiteral("p.gif"));
    write(pictureFile, picture);
    const QString comments = dir.filePath(QStringLiteral("c.txt"));
    write(comments, "' only a comment\r\n\r\n");

    const struct {
        const char* what;
        QString source;
        const char* errContains;
    } cases[] = {
        {"an endless device", QStringLiteral("/dev/zero"), "(75)"},
        {"a pipe nobody writes", fifo, "(75)"},
        {"a folder", dir.path(), "it is a folder, not a file"},
        {"a picture", pictureFile, "宣言が見つかりませんでした"},
        {"nothing but comments", comments, "宣言が見つかりませんでした"},
    };
    for (const auto& c : cases) {
        const Result r = cli({QStringLiteral("convert"), c.source, QStringLiteral("--store"), store});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.errContains)))
            << c.what << ": " << r.err.toStdString();
        EXPECT_EQ(bytesOf(store), before) << c.what;
    }
}
