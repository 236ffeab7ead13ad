// The folder `vorquel-cli web` writes: never written outside through a link,
// replaced as a whole whatever happens to the run (a kill, a full disk, a
// second run at once). Driven through the real vorquel-cli, since a kill
// must take a real process with it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString Cli = QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli");

struct Outcome {
    bool crashed = false;
    int exitCode = -1;
    QString out, err;
};

Outcome run(const QStringList& args, const QString& stopAt = {}) {
    QProcess p;
    if (!stopAt.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VORQUEL_STOP_AT"), stopAt);
        p.setProcessEnvironment(env);
    }
    p.start(Cli, args);
    if (!p.waitForFinished(60000))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything under folder, links as links: path -> what lies there.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString key = path.mid(folder.size() + 1);
        if (info.isSymLink())
            entries[key] = "link to " + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            entries[key] = "folder";
        else
            entries[key] = bytesOf(path);
    }
    return entries;
}

QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Two stores whose pages tell apart: every name of one ends in A, of the
// other in B.
class WebFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* which : {"A", "B"}) {
            QByteArray text;
            for (int i = 0; i < 20; ++i) {
                const QByteArray n = QByteArray::number(i) + which;
                text += "Declare Function F" + n + " Lib \"k\" () As Long\r\nPublic Const C" + n +
                        " = 1\r\nType T" + n + "\r\n\tx As Long\r\nEnd Type\r\n";
            }
            const QString source = path(QStringLiteral("%1.txt").arg(QLatin1String(which)));
            writeBytes(source, text);
            const Outcome o =
                run({QStringLiteral("convert"), source, QStringLiteral("--store"), store(which)});
            ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        }
        m_site = path(QStringLiteral("site"));
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString store(const char* which) const {
        return path(QStringLiteral("%1.mdb").arg(QLatin1String(which)));
    }
    Outcome web(const char* which, const QString& stopAt = {}) const {
        return run({QStringLiteral("web"), m_site, QStringLiteral("--store"), store(which)}, stopAt);
    }
    // Which store each data file comes from: "A", "B", or "?" for a file of
    // neither or of both.
    QString dataFrom() const {
        QString from;
        for (const char* file : {"functions.js", "constants.js", "types.js"}) {
            const QByteArray bytes = bytesOf(m_site + QStringLiteral("/data/") + QLatin1String(file));
            const bool a = bytes.contains("19A"), b = bytes.contains("19B");
            from += a == b ? QLatin1Char('?') : a ? QLatin1Char('A') : QLatin1Char('B');
        }
        return from;
    }

    QTemporaryDir m_dir;
    QString m_site;
};

struct LinkCase {
    const char* place; // inside the site
    bool folder;       // a link to a folder of the user's, else to a file
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.place; }
};

class LinkInTheSite : public WebFolder, public ::testing::WithParamInterface<LinkCase> {};

// Before, the next run wrote the user's file through the link (or the
// page's scripts into the user's folder) and said nothing.
TEST_P(LinkInTheSite, IsRefusedByNameAndNothingIsWritten) {
    ASSERT_EQ(web("A").exitCode, 0);
    const QString place = m_site + QLatin1Char('/') + QLatin1String(GetParam().place);
    const QString users = path(QStringLiteral("users"));
    if (GetParam().folder) {
        ASSERT_TRUE(QDir().mkpath(users));
        ASSERT_TRUE(QDir(place).removeRecursively());
    } else {
        // The mark's own text, so that the folder still looks like a site.
        writeBytes(users, bytesOf(place));
        ASSERT_TRUE(QFile::remove(place));
    }
    ASSERT_TRUE(QFile::link(users, place));
    const auto siteBefore = snapshot(m_site);
    const auto usersNow = [&] {
        return GetParam().folder ? snapshot(users) : QMap<QString, QByteArray>{{QString(), bytesOf(users)}};
    };
    const auto usersBefore = usersNow();
    const QStringList besideBefore = listing(m_dir.path());

    const Outcome o = web("B");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains(place + QStringLiteral(" is a symbolic link"))) << o.err.toStdString();
    EXPECT_EQ(snapshot(m_site), siteBefore);
    EXPECT_EQ(usersNow(), usersBefore);
    EXPECT_EQ(listing(m_dir.path()), besideBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LinkInTheSite,
    ::testing::Values(LinkCase{"data/functions.js", false}, LinkCase{"scripts", true}, LinkCase{"data", true},
                      LinkCase{"index.html", false}, LinkCase{"vorquel-site.txt", false}),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.place);
        name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        return name.toStdString();
    });

// What the user keeps in the site folder beside the page comes along, links
// as links; the page's own files are the new store's.
TEST_F(WebFolder, TheUsersOwnFilesInTheSiteAreKept) {
    ASSERT_EQ(web("A").exitCode, 0);
    writeBytes(m_site + QStringLiteral("/.htaccess"), "Options -Indexes\n");
    ASSERT_TRUE(QDir().mkpath(m_site + QStringLiteral("/extra/deeper")));
    writeBytes(m_site + QStringLiteral("/extra/deeper/note.txt"), "mine");
    writeBytes(path(QStringLiteral("outside.txt")), "outside");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside.txt")), m_site + QStringLiteral("/extra/out")));

    const Outcome o = web("B");
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(dataFrom(), QStringLiteral("BBB"));
    EXPECT_EQ(bytesOf(m_site + QStringLiteral("/.htaccess")), QByteArray("Options -Indexes\n"));
    EXPECT_EQ(bytesOf(m_site + QStringLiteral("/extra/deeper/note.txt")), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(m_site + QStringLiteral("/extra/out")).isSymLink());
    EXPECT_EQ(bytesOf(path(QStringLiteral("outside.txt"))), QByteArray("outside"));
}

// Before, a kill after the first data file left the new functions beside
// the old constants and types.
TEST_F(WebFolder, AKilledRunLeavesTheOldSiteWholeAndTheNextRunTidiesUp) {
    ASSERT_EQ(web("A").exitCode, 0);
    const auto before = snapshot(m_site);
    const QStringList beside = listing(m_dir.path());
    for (const char* point : {"site-after-first-data-file", "site-before-swap"}) {
        const Outcome killed = web("B", QString::fromLatin1(point));
        EXPECT_TRUE(killed.crashed || killed.exitCode == 137) << point;
        EXPECT_EQ(snapshot(m_site), before) << point;
    }
    const Outcome o = web("B");
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(dataFrom(), QStringLiteral("BBB"));
    EXPECT_EQ(listing(m_dir.path()), beside);
}

// One run at a time holds a folder: a second one says so and leaves it be;
// two at once never mix their files.
TEST_F(WebFolder, ASecondRunAtOnceIsTurnedAwayAndNeverMixesTheSites) {
    ASSERT_EQ(web("A").exitCode, 0);
    const auto before = snapshot(m_site);
    {
        const int held = ::open(QFile::encodeName(m_site).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        const Outcome o = web("B");
        ::close(held);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.err.contains(QStringLiteral("another vorquel-cli web is writing into ") + m_site))
            << o.err.toStdString();
        EXPECT_EQ(snapshot(m_site), before);
    }
    for (int round = 0; round < 8; ++round) {
        QProcess first, second;
        first.start(Cli, {QStringLiteral("web"), m_site, QStringLiteral("--store"), store("A")});
        second.start(Cli, {QStringLiteral("web"), m_site, QStringLiteral("--store"), store("B")});
        ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
        int done = 0;
        for (QProcess* p : {&first, &second}) {
            const QString err = QString::fromUtf8(p->readAllStandardError());
            if (p->exitCode() == 0)
                ++done;
            else
                EXPECT_TRUE(err.contains(QStringLiteral("another vorquel-cli web")))
                    << round << err.toStdString();
        }
        EXPECT_GE(done, 1) << round;
        const QString from = dataFrom();
        EXPECT_TRUE(from == QStringLiteral("AAA") || from == QStringLiteral("BBB"))
            << round << from.toStdString();
    }
    EXPECT_EQ(listing(m_dir.path()).filter(QStringLiteral(".tmp")), QStringList());
}

// Before: "cannot write …/data/constants.js: Unknown error", and the new
// functions beside the old constants and types.
TEST_F(WebFolder, AFullDiskIsNamedAndTheOldSiteStaysWhole) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a small file system of our own needs root (unshare -m and mount)";
    const QString small = path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));
    // Room for one site and a half, not for two: measured on a site written
    // first, so that the page may grow. The mount lives only as long as this
    // private mount namespace, so the checks are made inside it.
    ASSERT_EQ(
        run({QStringLiteral("web"), path(QStringLiteral("measure")), QStringLiteral("--store"), store("B")})
            .exitCode,
        0);
    const QString script = QStringLiteral("size=$(( $(du -sk \"$5\" | cut -f1) * 3 / 2 ))k\n"
                                          "mount -t tmpfs -o size=$size tmpfs \"$1\" || exit 77\n"
                                          "\"$2\" web \"$1/site\" --store \"$3\" >/dev/null || exit 78\n"
                                          "before=$(cd \"$1\" && find . -type f -exec md5sum {} + | sort)\n"
                                          "\"$2\" web \"$1/site\" --store \"$4\" 2>&1; echo \"status=$?\"\n"
                                          "after=$(cd \"$1\" && find . -type f -exec md5sum {} + | sort)\n"
                                          "[ \"$before\" = \"$after\" ] && echo same\n"
                                          "echo \"left=$(ls -A \"$1\" | tr '\\n' ' ')\"\n");
    QProcess p;
    p.start(QStringLiteral("unshare"),
            {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
             small, Cli, store("A"), store("B"), path(QStringLiteral("measure"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitCode() == 77 || (p.exitCode() != 0 && out.isEmpty()))
        GTEST_SKIP() << "mounting is refused here: " << p.readAllStandardError().toStdString();
    ASSERT_NE(p.exitCode(), 78) << "the first site does not fit";
    EXPECT_TRUE(out.contains(QStringLiteral("status=1\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ディスクがいっぱいです"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Unknown error"))) << out.toStdString();
    EXPECT_TRUE(out.contains(small + QStringLiteral("/site/")))
        << "names the file in the site: " << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nsame\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("left=site \n"))) << out.toStdString();
}

} // namespace
