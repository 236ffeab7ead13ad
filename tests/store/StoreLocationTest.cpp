#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Root writes into read-only folders, so the rule is asked as an ordinary
// user; a run that is not root already is one.
struct UserRun {
    int exitCode;
    QString out;
    QString err;
};

UserRun runAsUser(const QString& program, const QStringList& args, const QProcessEnvironment& env = {}) {
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    if (::geteuid() == 0)
        p.start(QStringLiteral("setpriv"),
                QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                            QStringLiteral("--clear-groups"), program} +
                    args);
    else
        p.start(program, args);
    if (!p.waitForFinished(60000))
        return {-1, {}, QStringLiteral("did not finish")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError())};
}

bool canDropPrivileges() {
    return ::geteuid() != 0 || !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

void setMode(const QString& path, QFile::Permissions mode) {
    ASSERT_TRUE(QFile::setPermissions(path, mode)) << path.toStdString();
}

const QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::ExeOther;
const QFile::Permissions Open = ReadOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

enum class Folder {
    Writable,
    WritableNamedWithSlash,
    WritableJapanese,
    ReadOnly,
    ReadOnlyWithStore,
    Missing,
    InstalledBin,
    InstalledBinThroughLink,
};

struct LocationCase {
    const char* name;
    Folder folder;
    bool besideProgram;
};

class StoreLocationRule : public ::testing::TestWithParam<LocationCase> {};

TEST_P(StoreLocationRule, ChoosesBesideTheProgramOnlyInAFolderOfTheUsersOwn) {
    if (!canDropPrivileges())
        GTEST_SKIP() << "running as root without setpriv";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Others must reach the folders inside; QTemporaryDir makes it private.
    setMode(root.path(), ReadOnly | QFile::WriteOwner);
    const LocationCase& c = GetParam();

    const bool japanese = c.folder == Folder::WritableJapanese;
    const QString program =
        root.filePath(japanese ? QStringLiteral("ユーザー/bin") : QStringLiteral("usr/bin"));
    QString installed = root.filePath(QStringLiteral("opt/vorquel/bin"));
    const QString perUser = root.filePath(QStringLiteral("home/.local/share/Vorquel"));
    QString asked = program;

    if (c.folder != Folder::Missing) {
        ASSERT_TRUE(QDir().mkpath(program));
        setMode(QFileInfo(program).absolutePath(), ReadOnly | QFile::WriteOwner);
    }
    switch (c.folder) {
    case Folder::Writable:
    case Folder::WritableJapanese:
        setMode(program, Open);
        break;
    case Folder::WritableNamedWithSlash:
        setMode(program, Open);
        asked += QLatin1Char('/');
        break;
    case Folder::ReadOnlyWithStore: {
        // A store the user could read but never rebuild.
        QFile store(QDir(program).filePath(QStringLiteral("Vorquel.mdb")));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("SQLite format 3");
        store.close();
        setMode(program, ReadOnly);
        break;
    }
    case Folder::ReadOnly:
        setMode(program, ReadOnly);
        break;
    case Folder::Missing:
        break;
    case Folder::InstalledBin:
        // Writable, even by this user: being installed is what counts.
        setMode(program, Open);
        installed = program;
        break;
    case Folder::InstalledBinThroughLink:
        // /bin and /usr/bin on a merged-/usr system.
        setMode(program, Open);
        installed = root.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QFile::link(QStringLiteral("usr/bin"), installed));
        break;
    }

    const UserRun r =
        runAsUser(QStringLiteral(VORQUEL_TESTS_BIN_DIR "/store_location_probe"), {asked, installed, perUser});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString expected =
        c.besideProgram ? program + QStringLiteral("/Vorquel.mdb") : perUser + QStringLiteral("/Vorquel.mdb");
    EXPECT_EQ(r.out, expected);
    if (c.folder != Folder::Missing)
        setMode(program, Open);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StoreLocationRule,
    ::testing::Values(LocationCase{"Writable", Folder::Writable, true},
                      LocationCase{"WritableNamedWithSlash", Folder::WritableNamedWithSlash, true},
                      LocationCase{"WritableJapanese", Folder::WritableJapanese, true},
                      LocationCase{"ReadOnly", Folder::ReadOnly, false},
                      LocationCase{"ReadOnlyWithStore", Folder::ReadOnlyWithStore, false},
                      LocationCase{"Missing", Folder::Missing, false},
                      LocationCase{"InstalledBin", Folder::InstalledBin, false},
                      LocationCase{"InstalledBinThroughLink", Folder::InstalledBinThroughLink, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole way for a user whose copy of the program sits in a read-only
// folder: `where` names the per-user store, the first conversion creates its
// folder, and the other commands find it there; the store left beside the
// program is neither used nor touched.
TEST(StoreLocationCli, AReadOnlyProgramKeepsItsStoreInThePerUserFolder) {
    if (!canDropPrivileges())
        GTEST_SKIP() << "running as root without setpriv";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    setMode(root.path(), Open);
    const QString program = root.filePath(QStringLiteral("opt/vorquel"));
    const QString home = root.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(home));
    setMode(home, Open);
    const QString cli = program + QStringLiteral("/vorquel-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"), cli));
    const QString oldStore = program + QStringLiteral("/Vorquel.mdb");
    {
        QFile f(oldStore);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an old store");
    }
    const QString source = root.filePath(QStringLiteral("d.txt"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n");
    }
    setMode(program, ReadOnly);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    const QString perUserStore = home + QStringLiteral("/data/Vorquel/Vorquel.mdb");

    UserRun r = runAsUser(cli, {QStringLiteral("where")}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, perUserStore);

    r = runAsUser(cli, {QStringLiteral("convert"), source}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(perUserStore + QLatin1Char(':'))) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(perUserStore).isFile());

    r = runAsUser(cli, {QStringLiteral("list"), QStringLiteral("functions"), QStringLiteral("S")}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Sleep"));

    QFile old(oldStore);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an old store"));
    setMode(program, Open);
}

// A data folder named wrongly, or one that cannot be made or written: a
// relative XDG_DATA_HOME is ignored as the XDG rules say, and the others are
// named in one plain line, with exit status 1.
TEST(StoreLocationCli, AnUnusableDataFolderIsNamedPlainly) {
    if (!canDropPrivileges())
        GTEST_SKIP() << "running as root without setpriv";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    setMode(root.path(), Open);
    const QString program = root.filePath(QStringLiteral("opt/vorquel"));
    const QString home = root.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/locked/Vorquel")));
    setMode(home, Open);
    const QString cli = program + QStringLiteral("/vorquel-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"), cli));
    const QString source = root.filePath(QStringLiteral("d.txt"));
    const QString aFile = home + QStringLiteral("/a-file");
    for (const QString& path : {source, aFile}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n");
    }
    setMode(program, ReadOnly);
    setMode(home + QStringLiteral("/locked/Vorquel"), ReadOnly);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("relative/data"));
    UserRun r = runAsUser(cli, {QStringLiteral("where")}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, home + QStringLiteral("/.local/share/Vorquel/Vorquel.mdb"));

    const struct {
        QString dataHome;
        QString words;
    } cases[] = {
        {aFile, QStringLiteral("保存データのフォルダを作れません: ") + aFile + QStringLiteral("/Vorquel")},
        {home + QStringLiteral("/locked"),
         QStringLiteral("保存データのフォルダに書き込めません: ") + home + QStringLiteral("/locked/Vorquel")},
    };
    for (const auto& c : cases) {
        env.insert(QStringLiteral("XDG_DATA_HOME"), c.dataHome);
        r = runAsUser(cli, {QStringLiteral("convert"), source}, env);
        EXPECT_EQ(r.exitCode, 1) << c.dataHome.toStdString();
        EXPECT_EQ(r.err, QStringLiteral("vorquel-cli: ") + c.words + QLatin1Char('\n'));
    }
    setMode(program, Open);
    setMode(home + QStringLiteral("/locked/Vorquel"), Open);
}

} // namespace
