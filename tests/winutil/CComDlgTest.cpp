#include "winutil/CComDlg.h"

#include "support/ModalDriver.h"
#include "platform/AppError.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ModalDriver::whenModal;

const QChar Nul(u'\0');

struct FilterCase {
    const char* label;
    QString written;
    QString stored;
};

class FilterText : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterText, BarsBecomeNulsAndTheListEndsWithOne) {
    EXPECT_EQ(CComDlg::filterText(GetParam().written), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterText,
    ::testing::Values(
        FilterCase{"Empty", QString(), QString(Nul)},
        FilterCase{"OnePair", QStringLiteral("Text|*.txt"), QStringLiteral("Text") + Nul + "*.txt" + Nul},
        FilterCase{"EndingBar", QStringLiteral("Text|*.txt|"), QStringLiteral("Text") + Nul + "*.txt" + Nul},
        FilterCase{"TwoPairs", QStringLiteral("Text|*.txt|All|*.*"),
                   QStringLiteral("Text") + Nul + "*.txt" + Nul + "All" + Nul + "*.*" + Nul},
        FilterCase{"AlreadyNul", QStringLiteral("Text") + Nul + "*.txt" + Nul,
                   QStringLiteral("Text") + Nul + "*.txt" + Nul}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NameFilters, PairsBecomeQtFiltersUpToTheEmptyEntry) {
    const QString stored =
        CComDlg::filterText(QStringLiteral("宣言(*.txt;*.bas)|*.txt;*.bas|すべて|*.*||後|*.x"));
    EXPECT_EQ(CComDlg::nameFilters(stored),
              QStringList({QStringLiteral("宣言(*.txt;*.bas) (*.txt *.bas)"), QStringLiteral("すべて (*)")}));
    // A description without its pattern is no filter.
    EXPECT_TRUE(CComDlg::nameFilters(QStringLiteral("Lonely") + Nul).isEmpty());
}

// Drives the real dialog: each test answers it from inside its exec().
class OpenDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ModalDriver::ensureApplication(); }

    QString makeFile(const QString& relative) {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        return QFileInfo(path).absoluteFilePath();
    }

    QTemporaryDir m_dir;
    QWidget m_owner;
    ModalDriver::Watchdog m_watchdog;
};

TEST_F(OpenDialog, ShowsTheSettingsItWasGiven) {
    CComDlg dlg;
    dlg.Client(&m_owner);
    dlg.DialogTitle(QStringLiteral("Win32 API 定義ﾌｧｲﾙ"));
    dlg.InitDir(m_dir.path());
    dlg.DefaultExt(QStringLiteral("txt"));
    dlg.Flags(CComDlg::OFN_FILEMUSTEXIST | CComDlg::OFN_HIDEREADONLY);
    dlg.Filter(QStringLiteral("宣言|*.txt|すべて|*.*"));
    whenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->parentWidget(), &m_owner);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Win32 API 定義ﾌｧｲﾙ"));
        EXPECT_EQ(QFileInfo(d->directory().path()).canonicalFilePath(),
                  QFileInfo(m_dir.path()).canonicalFilePath());
        EXPECT_EQ(d->defaultSuffix(), QStringLiteral("txt"));
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(d->nameFilters(),
                  QStringList({QStringLiteral("宣言 (*.txt)"), QStringLiteral("すべて (*)")}));
        d->reject();
    });
    dlg.ShowOpen();
}

TEST_F(OpenDialog, DefaultsAreAllFilesInTheCurrentFolderWithNoExtension) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    CComDlg dlg;
    QDir::setCurrent(before);
    dlg.Client(&m_owner);
    whenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ﾌｧｲﾙを開く"));
        EXPECT_EQ(QFileInfo(d->directory().path()).canonicalFilePath(),
                  QFileInfo(m_dir.path()).canonicalFilePath());
        EXPECT_EQ(d->defaultSuffix(), QString());
        EXPECT_EQ(d->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(d->nameFilters(), QStringList(QStringLiteral("すべて(*.*) (*)")));
        // Only the description is shown to the user.
        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->currentText(), QStringLiteral("すべて(*.*)"));
        d->reject();
    });
    dlg.ShowOpen();
}

// Qt's file dialog reads its own settings as it is made. Before, a pipe in
// their place held the program for good; now the box names it and the
// dialog ends as a cancel, so the user can still type the path.
TEST_F(OpenDialog, APipeWhereQtKeepsItsSettingsIsNamedNotWaitedOn) {
    QTemporaryDir system;
    ASSERT_TRUE(system.isValid());
    const QString pipe = system.filePath(QStringLiteral("QtProject.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const std::optional<QByteArray> savedDirs = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS")
                                                    ? std::optional(qgetenv("XDG_CONFIG_DIRS"))
                                                    : std::nullopt;
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system.path()));
    auto recording = std::make_unique<TestSupport::RecordingPresenter>();
    TestSupport::RecordingPresenter* boxes = recording.get();
    Messages::setPresenter(std::move(recording));

    // A writer that comes and goes lets a reader held on the pipe go on.
    std::atomic<bool> done{false}, held{false};
    std::thread rescuer([&] {
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Qt reads it more than once; each read is let go, until the dialog
        // (which the watchdog then closes) is through.
        for (; !done; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
            held = true;
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    CComDlg dlg;
    dlg.Client(&m_owner);
    dlg.FileName(QStringLiteral("written before"));
    dlg.ShowOpen();
    done = true;
    rescuer.join();

    EXPECT_FALSE(held) << "the dialog waited on the pipe";
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_TRUE(boxes->boxes.front().text.contains(pipe)) << boxes->boxes.front().text.toStdString();
    EXPECT_TRUE(dlg.CancelButton());
    EXPECT_EQ(dlg.FileName(), QString());
    Messages::setPresenter(nullptr);
    savedDirs ? qputenv("XDG_CONFIG_DIRS", *savedDirs) : qunsetenv("XDG_CONFIG_DIRS");
}

TEST_F(OpenDialog, CancelClearsTheFileNameAndLeavesTheSettings) {
    const QString chosen = makeFile(QStringLiteral("a.txt"));
    CComDlg dlg;
    dlg.Client(&m_owner);
    dlg.InitDir(m_dir.path());
    dlg.FileName(QStringLiteral("written before"));
    whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    dlg.ShowOpen();
    EXPECT_TRUE(dlg.CancelButton());
    EXPECT_EQ(dlg.FileName(), QString());
    EXPECT_EQ(dlg.ErrNumber(), 0);

    // The same instance can be shown again, and a choice clears the cancel.
    whenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(QFileInfo(d->directory().path()).canonicalFilePath(),
                  QFileInfo(m_dir.path()).canonicalFilePath());
        ModalDriver::choose(d, chosen);
    });
    dlg.ShowOpen();
    EXPECT_FALSE(dlg.CancelButton());
    EXPECT_EQ(dlg.FileName(), chosen);
}

TEST_F(OpenDialog, ALongPathComesBackWhole) {
    // Well past the 254 bytes a fixed path buffer would hold, in Japanese
    // folder names that take more bytes still in any legacy code page.
    QString relative;
    for (int i = 0; i < 12; ++i)
        relative += QStringLiteral("長いフォルダの名前その%1/").arg(i);
    const QString chosen = makeFile(relative + QStringLiteral("宣言ファイル.txt"));
    ASSERT_GT(chosen.toUtf8().size(), 400);
    CComDlg dlg;
    dlg.Client(&m_owner);
    dlg.Flags(CComDlg::OFN_FILEMUSTEXIST | CComDlg::OFN_HIDEREADONLY);
    whenModal<QFileDialog>([&](QFileDialog* d) { ModalDriver::choose(d, chosen); });
    dlg.ShowOpen();
    EXPECT_FALSE(dlg.CancelButton());
    EXPECT_EQ(dlg.FileName(), chosen);
}

TEST_F(OpenDialog, OnlyAnExistingFileCanBeChosenWhenTheFlagSaysSo) {
    const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
    for (const std::int32_t flags : {CComDlg::OFN_FILEMUSTEXIST | CComDlg::OFN_HIDEREADONLY, 0}) {
        SCOPED_TRACE(flags);
        const bool mustExist = flags != 0;
        CComDlg dlg;
        dlg.Client(&m_owner);
        dlg.InitDir(m_dir.path());
        dlg.Flags(flags);
        bool refused = false;
        whenModal<QFileDialog>([&](QFileDialog* d) {
            if (mustExist) {
                // The dialog says the file is not there and stays open.
                whenModal<QMessageBox>([&](QMessageBox* box) {
                    box->accept();
                    whenModal<QFileDialog>([&](QFileDialog* again) {
                        refused = true;
                        again->reject();
                    });
                });
            }
            ModalDriver::choose(d, missing);
        });
        dlg.ShowOpen();
        EXPECT_EQ(refused, mustExist);
        EXPECT_EQ(dlg.CancelButton(), mustExist);
        EXPECT_EQ(dlg.FileName(), mustExist ? QString() : missing);
    }
}

TEST_F(OpenDialog, WithoutAnOwnerNothingIsShownAndNothingChanges) {
    CComDlg dlg;
    dlg.FileName(QStringLiteral("kept"));
    try {
        dlg.ShowOpen();
        FAIL() << "ShowOpen without an owner returned";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, CComDlg::ObjectNotSet);
    }
    EXPECT_EQ(dlg.FileName(), QStringLiteral("kept"));
    EXPECT_FALSE(dlg.CancelButton());
}

} // namespace
