#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Result {
    int exitCode;
    QString out;
    QString err;
};

Result cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"), args);
    p.waitForFinished(60000);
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
    EXPECT_TRUE(r.err.contains(QStringLiteral("(53)"))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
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
          QStringList{QStringLiteral("convert"), QStringLiteral("a"), QStringLiteral("--store")}}) {
        const Result r = cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage"))) << r.err.toStdString();
    }
    const Result help = cli({QStringLiteral("convert"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("convert SOURCE")));
}
