#include "support/TestSupport.h"

#include "platform/AppError.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString App = QStringLiteral("VorquelSettingsTest");

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        m_file = QSettings(QSettings::NativeFormat, QSettings::UserScope, App, App).fileName();
        ASSERT_TRUE(m_file.startsWith(m_dir.path()));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_file).path()));
    }

    void writeFile(const QByteArray& bytes) const {
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray fileBytes() const {
        QFile f(m_file);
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
    writeFile(GetParam().bytes);
    EXPECT_EQ(stored(), QStringLiteral("<none>"));

    EXPECT_NO_THROW(UserSettings::saveSetting(App, "Advice", "Display", "False"));

    EXPECT_EQ(stored(), QStringLiteral("False"));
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
    if (TestSupport::reranAsUnprivileged())
        return;
    const QString folder = QFileInfo(m_file).path();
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
            EXPECT_EQ(e.number, 75);
            EXPECT_TRUE(e.description.contains(m_file)) << e.description.toStdString();
        }
        EXPECT_EQ(fileBytes(), before);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        QFile(m_file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

} // namespace
