#include "app/Main.h"
#include "look/LastActiveWindow.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/InstanceLink.h"
#include "support/TestSupport.h"
#include "winutil/CWindow.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The running instance and the later starts live in one test process here;
// the lock cannot tell them apart by process, which is what makes the
// contest observable: each InstanceLink stands for one start.
class InstanceLinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "gui_program_start";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }

    QString folder() const { return m_dir.path(); }

    // Hands over from another thread while this one serves the socket.
    void handOverWhileServing(const QString& title, std::atomic<int>& handOvers) {
        whileServing([&] { InstanceLink::handOver(title, folder()); }, handOvers);
    }

    template <typename Start> void whileServing(Start&& secondStart, std::atomic<int>& handOvers) {
        std::atomic<bool> done = false;
        std::thread start([&] {
            secondStart();
            done = true;
        });
        QDeadlineTimer deadline(10000);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        start.join();
        // The request may still wait in the socket when the sender is done.
        QDeadlineTimer settle(300);
        while (!settle.hasExpired() && handOvers == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QTemporaryDir m_dir;
};

TEST_F(InstanceLinkTest, OnlyTheFirstClaimWinsUntilItEnds) {
    auto first = std::make_unique<InstanceLink>(folder());
    ASSERT_TRUE(first->claim());
    InstanceLink second(folder());
    EXPECT_FALSE(second.claim());
    first.reset();
    InstanceLink third(folder());
    EXPECT_TRUE(third.claim());
}

TEST_F(InstanceLinkTest, StartsAtTheSameMomentGiveExactlyOneWinner) {
    constexpr int Starts = 8;
    std::vector<std::unique_ptr<InstanceLink>> links;
    for (int i = 0; i < Starts; ++i)
        links.push_back(std::make_unique<InstanceLink>(folder()));
    std::atomic<int> winners = 0;
    std::barrier ready(Starts);
    std::vector<std::thread> starts;
    for (auto& link : links)
        starts.emplace_back([&, l = link.get()] {
            ready.arrive_and_wait();
            if (l->claim())
                ++winners;
        });
    for (auto& t : starts)
        t.join();
    EXPECT_EQ(winners, 1);
}

// Only a live instance turns a start away. Before, a lock naming any live
// process, or one that could not be read, turned every start into a hand-over
// to nobody: no window, at every start.
struct LockLeftover {
    const char* name;
    QByteArray (*bytes)();
};

class LeftoverLock : public InstanceLinkTest, public ::testing::WithParamInterface<LockLeftover> {};

TEST_P(LeftoverLock, DoesNotLockTheUserOut) {
    {
        InstanceLink crashed(folder());
        ASSERT_TRUE(crashed.claim());
    }
    QFile lock(QDir(folder()).filePath(QStringLiteral("vorquel-%1.lock").arg(::getuid())));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lock.write(GetParam().bytes());
    lock.close();
    // And the socket file a crash leaves behind.
    QFile leftover(InstanceLink::socketPath(folder()));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    InstanceLink next(folder());
    ASSERT_TRUE(next.claim());
    EXPECT_EQ(next.problem(), QString());
    std::atomic<int> handOvers = 0;
    ASSERT_TRUE(next.listen(QStringLiteral("Vorquel"), [&] { ++handOvers; }));
    handOverWhileServing(QStringLiteral("Vorquel"), handOvers);
    EXPECT_EQ(handOvers, 1);
}

QByteArray deadProcess() {
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    gone.waitForFinished();
    return QByteArray::number(gone.processId() ? gone.processId() : 999999) + "\nvorquel\n\n";
}

INSTANTIATE_TEST_SUITE_P(Leftovers, LeftoverLock,
                         ::testing::Values(LockLeftover{"DeadProcess", deadProcess},
                                           // A process that lives, but holds no lock: this very test.
                                           LockLeftover{"LiveProcess",
                                                        [] {
                                                            return QByteArray::number(
                                                                       QCoreApplication::applicationPid()) +
                                                                   "\ngui_program_start\n" +
                                                                   QSysInfo::machineHostName().toUtf8() +
                                                                   "\n";
                                                        }},
                                           LockLeftover{"FirstProcess",
                                                        [] {
                                                            return QByteArray("1\ninit\n\n");
                                                        }},
                                           LockLeftover{"RandomBytes",
                                                        [] {
                                                            return QByteArray("\x8f\x02zz\xff\0\x13", 7);
                                                        }},
                                           LockLeftover{"Empty",
                                                        [] {
                                                            return QByteArray();
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock that cannot be used makes this start the one instance, without the
// hand-over, and says why; it never makes every start end unseen.
struct UnusableLock {
    const char* name;
    // Spoils the folder; returns the folder the link is given.
    QString (*spoil)(const QString& folder);
};

class LockThatCannotBeUsed : public InstanceLinkTest, public ::testing::WithParamInterface<UnusableLock> {};

TEST_P(LockThatCannotBeUsed, EveryStartRunsAndSaysWhy) {
    const QString given = GetParam().spoil(folder());
    InstanceLink first(given);
    EXPECT_TRUE(first.claim());
    EXPECT_FALSE(first.listen(QStringLiteral("Vorquel"), [] {}));
    EXPECT_FALSE(first.problem().isEmpty());
    InstanceLink second(given);
    EXPECT_TRUE(second.claim()) << "a start turned away by a lock nobody holds";
}

INSTANTIATE_TEST_SUITE_P(
    Spoilt, LockThatCannotBeUsed,
    ::testing::Values(UnusableLock{"NoPrivateFolder",
                                   [](const QString&) {
                                       return QString();
                                   }},
                      UnusableLock{"FolderWhereTheLockBelongs",
                                   [](const QString& folder) {
                                       QDir(folder).mkdir(QStringLiteral("vorquel-%1.lock").arg(::getuid()));
                                       return folder;
                                   }},
                      UnusableLock{"LinkWhereTheLockBelongs",
                                   [](const QString& folder) {
                                       QFile::link(QStringLiteral("/dev/null"),
                                                   QDir(folder).filePath(
                                                       QStringLiteral("vorquel-%1.lock").arg(::getuid())));
                                       return folder;
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Permissions bind only a user other than root.
TEST_F(InstanceLinkTest, AFolderThatCannotBeWrittenLetsEveryStartRun) {
    if (TestSupport::reranAsUnprivileged())
        return;
    ASSERT_NE(::geteuid(), 0u);
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0500), 0);
    InstanceLink first(folder());
    EXPECT_TRUE(first.claim());
    EXPECT_TRUE(first.problem().contains(QStringLiteral("lock"))) << first.problem().toStdString();
    InstanceLink second(folder());
    EXPECT_TRUE(second.claim());
    ::chmod(QFile::encodeName(folder()).constData(), 0700);
}

TEST_F(InstanceLinkTest, OnlyAHandOverNamingOurTitleIsObeyed) {
    InstanceLink running(folder());
    ASSERT_TRUE(running.claim());
    std::atomic<int> handOvers = 0;
    running.listen(QStringLiteral("Vorquel"), [&] { ++handOvers; });

    handOverWhileServing(QStringLiteral("Other"), handOvers);
    for (const QByteArray& junk :
         {QByteArray("hello\n"), QByteArray(4096, 'x'), QByteArray("vorquel-activate:")}) {
        QLocalSocket socket;
        socket.connectToServer(InstanceLink::socketPath(folder()));
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(junk);
        socket.flush();
        QDeadlineTimer settle(200);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(handOvers, 0);

    handOverWhileServing(QStringLiteral("Vorquel"), handOvers);
    EXPECT_EQ(handOvers, 1);
}

TEST_F(InstanceLinkTest, HandOverWithNobodyListeningDoesNothing) {
    EXPECT_NO_THROW(InstanceLink::handOver(QStringLiteral("Vorquel"), folder()));
}

// The window helper's hand-over goes through the user's runtime folder.
TEST_F(InstanceLinkTest, SetActivePrevInstanceReachesTheRunningInstanceUnderTheOldTitle) {
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", folder().toLocal8Bit());
    ASSERT_EQ(InstanceLink::defaultFolder(), folder());
    Application::setTitle(QStringLiteral("Vorquel"));

    // Nobody running: nothing happens, and the title has changed all the same.
    CWindow helper;
    EXPECT_NO_THROW(helper.SetActivePrevInstance());
    EXPECT_EQ(Application::title(), QStringLiteral("Second Instance"));

    InstanceLink running(folder());
    ASSERT_TRUE(running.claim());
    std::atomic<int> handOvers = 0;
    running.listen(QStringLiteral("Vorquel"), [&] { ++handOvers; });
    Application::setTitle(QStringLiteral("Vorquel"));
    whileServing([] { CWindow().SetActivePrevInstance(); }, handOvers);
    EXPECT_EQ(handOvers, 1);

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST(LastActiveWindow, TheWindowActiveLastComesBackRestored) {
    LastActiveWindow::install();
    QWidget main;
    main.show();
    QDialog dialog(&main);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.showMinimized();
    QApplication::processEvents();

    LastActiveWindow::bringForward();
    QApplication::processEvents();

    EXPECT_FALSE(main.windowHandle()->windowStates() & Qt::WindowMinimized);
    EXPECT_TRUE(main.isVisible());
}

} // namespace
