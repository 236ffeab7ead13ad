/*
 * Tests UserSettings::getSetting and saveSetting against a settings file that QSettings::setPath
 * moves into a temporary folder. Damaged contents read as no setting and are replaced on the next
 * save. A place that cannot be written, or holds a pipe, folder or unreadable file, makes saving
 * throw AppError 75 naming the path. System folders from XDG_CONFIG_DIRS are read only when they
 * hold regular files. Reads that could block on a pipe run on another thread with a 20-second
 * limit, so a wait fails the test instead of hanging it.
 */
#include "support/TestSupport.h"

#include "platform/AppError.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// App serves as both organisation and application name, which fixes the file name QSettings picks.
const QString App = QStringLiteral("VorquelSettingsTest");

class Settings : public ::testing::Test {
protected:
    // Runs before each test: user-scope native files go into m_dir, and m_file is where QSettings
    // will put this app's file. The asserts check that the file lands inside m_dir and that its
    // folder exists, so writeFile can open it.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        m_file = QSettings(QSettings::NativeFormat, QSettings::UserScope, App, App).fileName();
        ASSERT_TRUE(m_file.startsWith(m_dir.path()));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_file).path()));
    }

    void writeFile(const QByteArray& bytes) const {
        QFile f(m_file);
        // An ASSERT in this void helper ends only the helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray fileBytes() const {
        QFile f(m_file);
        // A file that cannot be opened reads as a null QByteArray.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString stored() { return UserSettings::getSetting(App, "Advice", "Display", "<none>"); }

    QTemporaryDir m_dir;
    QString m_file;
};

struct Damage {
    const char* name;
    QByteArray bytes;
};

class DamagedSettingsFile : public Settings, public ::testing::WithParamInterface<Damage> {};

// Before, the read error was taken for a failed write: a system-error report
// at every start.
TEST_P(DamagedSettingsFile, ReadsAsNoSettingAndIsRewrittenOnTheNextSave) {
    // Damaged contents must read as no setting, then be replaced on save.
    writeFile(GetParam().bytes);
    EXPECT_EQ(stored(), QStringLiteral("<none>"));

    EXPECT_NO_THROW(UserSettings::saveSetting(App, "Advice", "Display", "False"));

    EXPECT_EQ(stored(), QStringLiteral("False"));
    // A fresh QSettings rereads the saved file; NoError and a single key show the damage is gone,
    // not merged.
    QSettings reread(QSettings::NativeFormat, QSettings::UserScope, App, App);
    reread.sync();
    EXPECT_EQ(reread.status(), QSettings::NoError) << fileBytes().toStdString();
    EXPECT_EQ(reread.allKeys(), QStringList{QStringLiteral("Advice/Display")});
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsFile,
                         ::testing::Values(Damage{"Nuls", QByteArray(64, '\0')},
                                           Damage{"PictureHeader",
                                                  QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20)},
                                           // Parsed up to the fault, it would even yield a value.
                                           Damage{"UnclosedSection", QByteArray("[Advice\nDisplay=True\n")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, AValueThatIsNoBooleanIsStillReadAsWritten) {
    writeFile("[Advice]\nDisplay=Perhaps\n");
    EXPECT_EQ(stored(), QStringLiteral("Perhaps"));
}

// A folder that truly cannot be written keeps its report, damaged file or not,
// and what lies there is left as it was.
TEST_F(Settings, AFolderThatCannotBeWrittenIsReported) {
    // When TestSupport::reranAsUnprivileged() is true the test body is skipped.
    if (TestSupport::reranAsUnprivileged())
        return;
    const QString folder = QFileInfo(m_file).path();
    // Three starting states: no file (the null QByteArray), NUL bytes, and valid text. Each
    // existing file is made read-only (0400), and the folder is set to 0500, so nothing there can
    // be replaced or created.
    for (const QByteArray& before :
         {QByteArray(), QByteArray(16, '\0'), QByteArray("[Advice]\nDisplay=True\n")}) {
        QFile::remove(m_file);
        if (!before.isNull()) {
            writeFile(before);
            ASSERT_EQ(::chmod(QFile::encodeName(m_file).constData(), 0400), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
        try {
            UserSettings::saveSetting(App, "Advice", "Display", "False");
            ADD_FAILURE() << "saved into a read-only folder: " << before.toHex().toStdString();
        } catch (const AppError& e) {
            // 75 is the number these tests expect for a failed save, together with the file's
            // path.
            EXPECT_EQ(e.number, 75);
            EXPECT_TRUE(e.description.contains(m_file)) << e.description.toStdString();
        }
        // When no file was there, fileBytes gives a null array, equal to the null before.
        EXPECT_EQ(fileBytes(), before);
        // Restores write rights so the next pass and QTemporaryDir's cleanup can remove the file.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        QFile(m_file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// What lies in the settings file's place may be no file at all, or one the
// user may not read. Reading then finds no setting, never waits (a pipe is
// never opened), and saving says where and why it failed.
TEST_F(Settings, APlaceThatIsNoReadableFileIsNoSetting) {
    if (TestSupport::reranAsUnprivileged())
        return;
    // The organisation-level file, next to the app's folder, which QSettings also consults.
    const QString orgFile = QFileInfo(m_file).path() + QStringLiteral(".conf");
    const struct {
        const char* what;
        QString path;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a pipe", m_file,
         [](const QString& p) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
         }},
        {"a folder", m_file,
         [](const QString& p) {
             ASSERT_TRUE(QDir().mkpath(p));
         }},
        {"a pipe as the organisation's file", orgFile,
         [](const QString& p) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
         }},
        {"a file without permissions", m_file,
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[Advice]\nDisplay=True\n");
             f.close();
             ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0), 0);
         }},
    };
    for (const auto& c : cases) {
        c.make(c.path);
        // The read runs on its own thread, because opening a FIFO for reading blocks until a
        // writer appears.
        auto reading = std::async(std::launch::async, [] { return stored(); });
        if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << c.what << ": reading waits";
            // Let the reader go: a writer that comes and goes ends its wait.
            const int fd = ::open(QFile::encodeName(c.path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        // get() returns once the read is done, freed by the writer above if it had to be.
        EXPECT_EQ(reading.get(), QStringLiteral("<none>")) << c.what;
        try {
            UserSettings::saveSetting(App, "Advice", "Display", "False");
            ADD_FAILURE() << c.what << ": saved";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, 75) << c.what;
            EXPECT_TRUE(e.description.contains(c.path)) << e.description.toStdString();
        }
        // Each place is made removable and removed, so the next case starts from an empty spot.
        QFile::setPermissions(c.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (QFileInfo(c.path).isDir())
            QDir(c.path).removeRecursively();
        else
            QFile::remove(c.path);
    }
}

// Before, a pipe in a system-wide folder held the window at start: every
// settings object opens the system files too. They are read only when they
// are files, after the user's own, and never written.
TEST_F(Settings, ASystemFileThatIsNoReadableFileIsPassedOver) {
    // Two system folders for XDG_CONFIG_DIRS. The first holds pipes as both the app file and the
    // organisation file; the second holds a real file.
    QTemporaryDir system;
    ASSERT_TRUE(system.isValid());
    const QString first = system.filePath(QStringLiteral("first")),
                  second = system.filePath(QStringLiteral("second"));
    ASSERT_TRUE(QDir().mkpath(first + QLatin1Char('/') + App));
    ASSERT_TRUE(QDir().mkpath(second + QLatin1Char('/') + App));
    // The caller's XDG_CONFIG_DIRS is kept so it can be restored at the end.
    const std::optional<QByteArray> savedDirs = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS")
                                                    ? std::optional(qgetenv("XDG_CONFIG_DIRS"))
                                                    : std::nullopt;
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(first + QLatin1Char(':') + second));
    const QString pipe = first + QLatin1Char('/') + App + QLatin1Char('/') + App + QStringLiteral(".conf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(first + QLatin1Char('/') + App + QStringLiteral(".conf")).constData(),
                 0600),
        0);
    {
        QFile wide(second + QLatin1Char('/') + App + QLatin1Char('/') + App + QStringLiteral(".conf"));
        ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
        wide.write("[Advice]\nDisplay=FromTheSystem\n");
    }
    // Runs a step on a thread. If it is not done within 20 seconds, both pipes get a passing
    // writer so get() can return.
    const auto within = [&](const std::function<QString()>& step) {
        auto result = std::async(std::launch::async, step);
        if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "waits on the pipe";
            // Let the reader go: a writer that comes and goes ends its wait.
            for (const QString& p : {pipe, first + QLatin1Char('/') + App + QStringLiteral(".conf")}) {
                const int fd = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
        return result.get();
    };
    // The pipes in the first folder are passed over, so the value comes from the second folder's
    // file.
    EXPECT_EQ(within(stored), QStringLiteral("FromTheSystem"));
    EXPECT_EQ(within([] {
                  UserSettings::saveSetting(App, "Advice", "Display", "False");
                  return stored();
              }),
              QStringLiteral("False"));
    // Saving writes only the user's file, and the system value is not copied into it.
    EXPECT_EQ(fileBytes(), QByteArray("[Advice]\nDisplay=False\n"));
    // Restores the caller's XDG_CONFIG_DIRS, or removes it if none was set.
    savedDirs ? qputenv("XDG_CONFIG_DIRS", *savedDirs) : qunsetenv("XDG_CONFIG_DIRS");
}

} // namespace
