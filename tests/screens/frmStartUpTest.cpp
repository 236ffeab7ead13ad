#include "support/GuiTestApp.h"
#include "support/TestSupport.h"

#include "look/Canvas.h"
#include "look/Screen.h"
#include "platform/AppError.h"
#include "platform/ProgramEnd.h"
#include "screens/frmStartUp.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class StartUpScreen : public TestSupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        Screen::setWorkAreaSource([] { return PixelRect{0, 0, 1024, 738}; });
    }
    void TearDown() override {
        frmStartUp::release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Screen::setWorkAreaSource(nullptr);
        ProgramFixture::TearDown();
    }
    static bool waitReleased() {
        return QTest::qWaitFor([] { return !frmStartUp::isLoaded(); }, 5000);
    }
    static const QImage& clientImage() { return Canvas::ofForm(&frmStartUp::instance())->image(); }
};

TEST(VersionText, MinorAndRevisionHaveAtLeastTwoDigits) {
    EXPECT_EQ(frmStartUp::VersionText(2, 0, 1), QStringLiteral("Ver. 2.00.01"));
    EXPECT_EQ(frmStartUp::VersionText(2, 12, 3), QStringLiteral("Ver. 2.12.03"));
    EXPECT_EQ(frmStartUp::VersionText(2, 0, 100), QStringLiteral("Ver. 2.00.100"));
    EXPECT_EQ(frmStartUp::VersionText(10, 5, 7), QStringLiteral("Ver. 10.05.07"));
}

TEST_F(StartUpScreen, OpensFramelessOnTopAndCentred) {
    frmStartUp& screen = frmStartUp::instance();
    screen.OpenScreen(true);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(screen.StartUpMode());
    EXPECT_EQ(screen.size(), QSize(287, 127)); // 4300 x 1900 twips
    const Qt::WindowFlags flags = screen.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "kept out of the task bar";
    // (15360 - 4305) / 2 = 5527.5 -> 5528 twips, 368.53 pixels; (11070 - 1905) / 2 = 4582.5 -> 4582.
    EXPECT_EQ(screen.pos(), QPoint(369, 305));
    EXPECT_TRUE(screen.tmrExit().interval() == 1 && !screen.tmrExit().isActive());

    const QImage& image = clientImage();
    // The etched edge 50 twips in, then the icon at (200, 650) twips, 64 pixels square.
    EXPECT_EQ(image.pixelColor(3, 3), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(255, 255, 255));
    // The icon's black outline spans its 32 pixels from (3, 1) to (31, 31), doubled.
    QRect outline;
    for (int y = 40; y < image.height(); ++y)
        for (int x = 0; x < 100; ++x)
            if (image.pixelColor(x, y) == QColor(0, 0, 0))
                outline |= QRect(x, y, 1, 1);
    EXPECT_EQ(outline, QRect(QPoint(13 + 6, 43 + 2), QPoint(13 + 63, 43 + 63)));
    // All four colours of the texts are there.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    for (int n : {0, 6, 8, 14})
        EXPECT_TRUE(colours.contains(QBColor(n).rgb())) << "colour " << n;
}

TEST_F(StartUpScreen, CloseScreenReleasesAndTheNextUseIsFresh) {
    QPointer<frmStartUp> first = &frmStartUp::instance();
    first->OpenScreen(true);
    first->CloseScreen(700);
    EXPECT_EQ(first->tmrExit().interval(), 700);
    EXPECT_TRUE(first->tmrExit().isActive());
    first->CloseScreen(1);
    ASSERT_TRUE(waitReleased());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // A fresh instance has nothing painted until it opens.
    frmStartUp& second = frmStartUp::instance();
    EXPECT_FALSE(second.isVisible());
    const QImage& image = clientImage();
    EXPECT_TRUE(image.isNull() || image.pixelColor(3, 3) == QColor(192, 192, 192));
}

TEST_F(StartUpScreen, CloseScreenWithoutAShownScreen) {
    frmStartUp::instance().CloseScreen(1);
    EXPECT_FALSE(frmStartUp::instance().isVisible());
    EXPECT_TRUE(waitReleased());
}

TEST_F(StartUpScreen, CloseScreenIntervals) {
    frmStartUp& screen = frmStartUp::instance();
    screen.CloseScreen(0);
    EXPECT_FALSE(screen.tmrExit().isActive()) << "an interval of 0 never fires";
    for (int bad : {-1, 65536}) {
        try {
            screen.CloseScreen(bad);
            ADD_FAILURE() << bad;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, 380);
        }
    }
}

struct ActivationCase {
    const char* what;
    bool startUpMode;
    bool otherProgram; // another program's window becomes active, not one of ours
    bool thenOurs;     // after that, the user comes back to our main window
    bool closes;
};

class StartUpActivation : public StartUpScreen, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(StartUpActivation, VersionModeClosesWhenOurOtherWindowBecomesActive) {
    const ActivationCase& c = GetParam();
    QWidget main;
    main.resize(200, 100);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    frmStartUp::instance().OpenScreen(c.startUpMode);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frmStartUp::instance()));
    if (c.otherProgram) {
        QApplication::setActiveWindow(nullptr);
        QTest::qWait(20);
    }
    if (!c.otherProgram || c.thenOurs) {
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    if (c.closes) {
        EXPECT_TRUE(waitReleased());
    } else {
        QTest::qWait(50);
        ASSERT_TRUE(frmStartUp::isLoaded());
        EXPECT_TRUE(frmStartUp::instance().isVisible());
        EXPECT_FALSE(frmStartUp::instance().tmrExit().isActive());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StartUpActivation,
                         ::testing::Values(ActivationCase{"VersionOurWindow", false, false, false, true},
                                           ActivationCase{"VersionOtherProgram", false, true, false, false},
                                           ActivationCase{"VersionOtherProgramThenOurs", false, true, true,
                                                          true},
                                           ActivationCase{"StartUpOurWindow", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The version screen goes at Escape or Enter as a box would; the start-up
// screen stays until the program closes it.
TEST_F(StartUpScreen, TheVersionScreenClosesWithEscapeOrEnter) {
    const struct {
        bool startUpMode;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {{false, Qt::Key_Escape, Qt::NoModifier, true},
                 {false, Qt::Key_Return, Qt::NoModifier, true},
                 {false, Qt::Key_Enter, Qt::KeypadModifier, true},
                 {false, Qt::Key_Space, Qt::NoModifier, false},
                 {true, Qt::Key_Escape, Qt::NoModifier, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        frmStartUp::instance().OpenScreen(c.startUpMode);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frmStartUp::instance()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &frmStartUp::instance(),
                        c.key, c.modifiers);
        if (c.closes) {
            EXPECT_TRUE(waitReleased());
        } else {
            QTest::qWait(30);
            EXPECT_TRUE(frmStartUp::isLoaded() && frmStartUp::instance().isVisible());
        }
        frmStartUp::release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(StartUpScreen, FailureIsReportedAndEndsTheProgram) {
    Screen::setWorkAreaSource([] { return PixelRect{0, 0, 300000000, 738}; });
    EXPECT_THROW(frmStartUp::instance().OpenScreen(true), ProgramEnd::Ended);
    ASSERT_EQ(boxes().boxes.size(), 1u);
    const QString text = boxes().boxes[0].text;
    EXPECT_EQ(boxes().boxes[0].style, 48);
    EXPECT_TRUE(text.contains(QStringLiteral("[Code] = -2147221504"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Procedure] = frmStartUp.OpenScreen"))) << text.toStdString();
}

} // namespace
