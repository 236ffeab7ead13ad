#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

// Where the single-instance lock and socket go. A folder that someone else
// can write lets that someone plant a lock that turns every start away, or
// listen for our hand-over; before, an unset or unsuitable runtime folder
// sent both to a predictable name in /tmp.
namespace {

constexpr uid_t OtherUser = 65534; // nobody

class RuntimeFolder : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(m_base.isValid());
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"})
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                       : std::nullopt);
        qunsetenv("XDG_CACHE_HOME");
        qputenv("HOME", QFile::encodeName(m_base.path()));
        ASSERT_TRUE(QDir().mkpath(path(".cache/vorquel")));
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

    QString path(const char* relative) const {
        return QDir(m_base.path()).filePath(QString::fromUtf8(relative));
    }
    // The program's own folder under the user's cache folder.
    QString own() const { return path(".cache/vorquel/run-") + QSysInfo::machineHostName(); }

    static bool makeDir(const QString& dir, mode_t mode, uid_t owner = ::geteuid()) {
        const QByteArray p = QFile::encodeName(dir);
        return ::mkdir(p.constData(), mode) == 0 && ::chmod(p.constData(), mode) == 0 &&
               ::chown(p.constData(), owner, static_cast<gid_t>(-1)) == 0;
    }

    static mode_t modeOf(const QString& dir) {
        struct stat st {};
        ::lstat(QFile::encodeName(dir).constData(), &st);
        return st.st_mode & 07777;
    }

    QTemporaryDir m_base;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

struct RuntimeCase {
    const char* name;
    // Prepares the runtime folder and returns what XDG_RUNTIME_DIR says, or
    // nothing to leave it unset.
    std::optional<QString> (*prepare)(RuntimeFolder&);
    bool usable;
};

class SessionRuntimeFolder : public RuntimeFolder, public ::testing::WithParamInterface<RuntimeCase> {};

TEST_P(SessionRuntimeFolder, IsUsedOnlyWhenPrivateElseTheUsersOwnFolder) {
    const std::optional<QString> runtime = GetParam().prepare(*this);
    runtime ? qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*runtime)) : qunsetenv("XDG_RUNTIME_DIR");

    const QString chosen = PrivateFolder::forRuntimeFiles();

    if (GetParam().usable) {
        EXPECT_EQ(chosen, *runtime);
        return;
    }
    EXPECT_EQ(chosen, own());
    EXPECT_FALSE(chosen.startsWith(QDir::tempPath() + QStringLiteral("/runtime-")));
    EXPECT_TRUE(PrivateFolder::isPrivate(chosen));
    EXPECT_EQ(modeOf(chosen), 0700u);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionRuntimeFolder,
    ::testing::Values(
        RuntimeCase{"Private",
                    [](RuntimeFolder& t) -> std::optional<QString> {
                        EXPECT_TRUE(t.makeDir(t.path("run"), 0700));
                        return t.path("run");
                    },
                    true},
        RuntimeCase{"Unset", [](RuntimeFolder&) -> std::optional<QString> { return std::nullopt; }, false},
        RuntimeCase{"Empty", [](RuntimeFolder&) -> std::optional<QString> { return QString(); }, false},
        RuntimeCase{"Relative",
                    [](RuntimeFolder&) -> std::optional<QString> { return QStringLiteral("run"); }, false},
        RuntimeCase{"Missing", [](RuntimeFolder& t) -> std::optional<QString> { return t.path("gone"); },
                    false},
        RuntimeCase{"OpenToOthers",
                    [](RuntimeFolder& t) -> std::optional<QString> {
                        EXPECT_TRUE(t.makeDir(t.path("run"), 0755));
                        return t.path("run");
                    },
                    false},
        RuntimeCase{"SymbolicLink",
                    [](RuntimeFolder& t) -> std::optional<QString> {
                        EXPECT_TRUE(t.makeDir(t.path("run"), 0700));
                        EXPECT_TRUE(QFile::link(t.path("run"), t.path("link")));
                        return t.path("link");
                    },
                    false},
        RuntimeCase{"AnotherUsers",
                    [](RuntimeFolder& t) -> std::optional<QString> {
                        EXPECT_TRUE(t.makeDir(t.path("run"), 0700, OtherUser));
                        return t.path("run");
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuntimeFolder, TheUsersOwnFolderIsClosedWhenOpenAndRefusedWhenNotHis) {
    qunsetenv("XDG_RUNTIME_DIR");

    ASSERT_TRUE(makeDir(own(), 0755));
    EXPECT_EQ(PrivateFolder::forRuntimeFiles(), own()) << "an own folder open to others is closed";
    EXPECT_EQ(modeOf(own()), 0700u);

    ASSERT_EQ(::chown(QFile::encodeName(own()).constData(), OtherUser, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(PrivateFolder::forRuntimeFiles(), QString()) << "a folder of another user";
    EXPECT_EQ(modeOf(own()), 0700u);

    ASSERT_TRUE(QDir(own()).removeRecursively());
    ASSERT_TRUE(makeDir(path("elsewhere"), 0700));
    ASSERT_TRUE(QFile::link(path("elsewhere"), own()));
    EXPECT_EQ(PrivateFolder::forRuntimeFiles(), QString()) << "a link, wherever it points";
}

} // namespace
