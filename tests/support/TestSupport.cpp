#include "support/TestSupport.h"

#include "platform/Application.h"
#include "platform/ErrorState.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"
#include "store/ProgramStore.h"

#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace TestSupport {

int RecordingPresenter::show(const MessageBoxRequest& box) {
    boxes.push_back(box);
    pointersSeen.push_back(MousePointer::get());
    if (answers.empty())
        return 1;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

void ProgramFixture::SetUp() {
    auto presenter = std::make_unique<RecordingPresenter>();
    m_presenter = presenter.get();
    Messages::setPresenter(std::move(presenter));
    ProgramEnd::throwOnEnd();
    Application::setTitle(QStringLiteral("Vorquel"));
    MousePointer::set(MousePointer::Default);
    ErrorState::clear();
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    gJet.Disconnect();
    gMdbPath = m_dir->filePath(QStringLiteral("Vorquel.mdb"));
}

void ProgramFixture::TearDown() {
    gJet.Disconnect();
    Messages::setPresenter(nullptr);
    ProgramEnd::setEnder(nullptr);
    MousePointer::set(MousePointer::Default);
    m_dir.reset();
}

QString ProgramFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QString sharedDeclarationFile() {
    // A worktree beside the main checkout names the shared folder here.
    const QString folder = qEnvironmentVariableIsSet("VORQUEL_SHARED_DATA")
                               ? qEnvironmentVariable("VORQUEL_SHARED_DATA")
                               : QStringLiteral(VORQUEL_SHARED_DATA);
    return folder + QStringLiteral("/win32api_vb6.txt");
}

bool reranAsUnprivileged() {
    if (::geteuid() != 0)
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name =
        QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QTemporaryDir home;
    EXPECT_TRUE(home.isValid());
    // The child's home must be its own, or it could not make its folders there.
    EXPECT_EQ(::chown(QFile::encodeName(home.path()).constData(), 65534, 65534), 0);
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--reuid=nobody"),
                     QStringLiteral("--regid=nogroup"),
                     QStringLiteral("--clear-groups"),
                     QStringLiteral("env"),
                     QStringLiteral("HOME=") + home.path(),
                     QStringLiteral("XDG_RUNTIME_DIR="),
                     QStringLiteral("XDG_CONFIG_HOME="),
                     QStringLiteral("XDG_CACHE_HOME="),
                     QStringLiteral("TMPDIR=") + home.path(),
                     QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                     QStringLiteral("--gtest_filter=") + name};
    child.start(QStringLiteral("setpriv"), args);
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(finished) << "the unprivileged run did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matched nothing would pass without running anything.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    return true;
}

SmallFileSystem rerunInSmallFileSystem(const char* size, QString* folder) {
    static const char* const Variable = "VORQUEL_TEST_SMALL_FS";
    if (qEnvironmentVariableIsSet(Variable)) {
        *folder = qEnvironmentVariable(Variable);
        return SmallFileSystem::Inside;
    }
    if (::geteuid() != 0)
        return SmallFileSystem::Impossible;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QTemporaryDir mountPoint;
    EXPECT_TRUE(mountPoint.isValid());
    // The mount lives only as long as the private mount namespace of the child.
    const QString script = QStringLiteral("mount -t tmpfs -o size=\"$1\" tmpfs \"$2\" || exit 77\n"
                                          "VORQUEL_TEST_SMALL_FS=\"$2\" exec \"$3\" --gtest_filter=\"$4\"\n");
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                 QStringLiteral("sh"), QString::fromLatin1(size), mountPoint.path(),
                 QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), name});
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (finished && child.exitStatus() == QProcess::NormalExit &&
        (child.exitCode() == 77 || (child.exitCode() != 0 && !output.contains(QStringLiteral("[ RUN"))))) {
        *folder = output;
        return SmallFileSystem::Impossible;
    }
    EXPECT_TRUE(finished) << "the run in a small file system did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    return SmallFileSystem::Done;
}

} // namespace TestSupport
