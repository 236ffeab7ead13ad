#include "support/GuiTestApp.h"

#include "look/Canvas.h"
#include "look/Screen.h"
#include "look/WindowFrame.h"
#include "platform/AppError.h"
#include "winutil/CWindow.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

const QString kMissingObject =
    QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。");

// A frameless window, so its outer size is its client size.
std::unique_ptr<QWidget> plainForm(int width, int height) {
    auto form = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    form->resize(width, height);
    return form;
}

// Expects the call to throw an AppError with this number (and description).
void expectError(const std::function<void()>& call, std::int32_t number,
                 const std::optional<QString>& description = std::nullopt) {
    try {
        call();
        ADD_FAILURE() << "no error; expected " << number;
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, number);
        if (description) {
            EXPECT_EQ(e.description, *description);
        }
    }
}

class CWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        Screen::setWorkAreaSource(nullptr);
        Screen::setTwipsPerPixel(0, 0);
        WindowFrame::setExtentsSource(nullptr);
    }
    void useWorkArea(std::optional<PixelRect> area) {
        Screen::setWorkAreaSource([area] { return area; });
    }
};

struct CenterCase {
    const char* what;
    PixelRect work;
    float twipsPerPixel;
    QSize form;      // pixels
    QPoint expected; // pixels, the frame's top-left corner
    QMargins frame{};
};

class AutoCenter : public CWindowTest, public ::testing::WithParamInterface<CenterCase> {};

TEST_P(AutoCenter, CentresOnTheWorkArea) {
    const CenterCase& c = GetParam();
    useWorkArea(c.work);
    Screen::setTwipsPerPixel(c.twipsPerPixel, c.twipsPerPixel);
    WindowFrame::setExtentsSource([frame = c.frame](const QWidget*) { return frame; });
    auto form = plainForm(c.form.width(), c.form.height());
    form->move(7, 9);
    CWindow window;
    window.Client(form.get());
    window.AutoCenter();
    EXPECT_EQ(form->pos(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, AutoCenter,
    ::testing::Values(
        // 15360 - 6525 = 8835 twips to spare; 4417.5 goes to 4418, which is 294.53 pixels.
        CenterCase{"odd remainder", {0, 0, 1024, 738}, 15, {435, 398}, {295, 170}},
        // The task bar on the left: 900 twips + (14460 - 6525) / 2 = 4867.5 -> 4868.
        CenterCase{"task bar left", {60, 0, 1024, 768}, 15, {435, 398}, {325, 185}},
        CenterCase{"task bar top", {0, 30, 1024, 768}, 15, {435, 398}, {295, 200}},
        // Negative offsets: -1762.5 goes to -1762 and nothing limits the result.
        CenterCase{"larger than the work area", {0, 0, 200, 100}, 15, {435, 398}, {-117, -149}},
        CenterCase{"12 twips per pixel", {0, 0, 1280, 960}, 12, {400, 300}, {440, 330}},
        // A title bar of 20 pixels and one-pixel borders, as openbox draws them:
        // 437 x 437 outside, (15360 - 6555) / 2 = 4402.5 -> 4402 and
        // (11520 - 6555) / 2 = 2482.5 -> 2482 twips.
        CenterCase{"framed", {0, 0, 1024, 768}, 15, {435, 416}, {293, 165}, {1, 20, 1, 1}},
        // Only the outer size counts, however the frame is split: 20 pixels
        // at the bottom instead of the top land the frame at the same place.
        CenterCase{"frame at the bottom", {0, 0, 1024, 768}, 15, {435, 416}, {293, 165}, {1, 1, 1, 20}},
        CenterCase{"frame on a task bar's work area",
                   {60, 30, 1024, 768},
                   15,
                   {400, 300},
                   {338, 235},
                   {4, 24, 4, 4}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The frame that the platform itself reports (offscreen: two pixels a side),
// asked for before the form first shows.
TEST_F(CWindowTest, AutoCenterCountsTheFrameBeforeTheFirstShow) {
    useWorkArea(PixelRect{0, 0, 1024, 738});
    QWidget form;
    form.resize(400, 300);
    CWindow window;
    window.Client(&form);
    window.AutoCenter();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect outer = form.frameGeometry();
    ASSERT_EQ(outer.size(), QSize(404, 304));
    // (15360 - 6060) / 2 = 4650 and (11070 - 4560) / 2 = 3255 twips.
    EXPECT_EQ(outer.topLeft(), QPoint(310, 217));
}

TEST_F(CWindowTest, AutoCenterLeavesTheFormWhenTheWorkAreaCannotBeRead) {
    useWorkArea(std::nullopt);
    auto form = plainForm(100, 100);
    form->move(7, 9);
    CWindow window;
    window.Client(form.get());
    window.AutoCenter();
    EXPECT_EQ(form->pos(), QPoint(7, 9));
}

struct EdgeCase {
    float twipsPerPixel;
    bool etched;
    PixelRect expected;
};

class ClientEdges : public CWindowTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ClientEdges, DrawTwoPixelLinesInsideTheClientArea) {
    const EdgeCase& c = GetParam();
    Screen::setTwipsPerPixel(c.twipsPerPixel, c.twipsPerPixel);
    auto form = plainForm(200, 100);
    Canvas* canvas = Canvas::of(form.get());
    canvas->setBackColor(QColor(192, 192, 192));
    CWindow window;
    window.Client(form.get());
    if (c.etched)
        window.ClientEtched(50);
    else
        window.ClientSunken();

    const QImage& image = canvas->image();
    const PixelRect& r = c.expected;
    const QColor grey(128, 128, 128), white(255, 255, 255), black(0, 0, 0), light(192, 192, 192);
    EXPECT_EQ(image.pixelColor(r.left, r.top), grey);
    EXPECT_EQ(image.pixelColor(r.left + 5, r.top), grey);
    EXPECT_EQ(image.pixelColor(r.left + 1, r.top + 5), c.etched ? white : black);
    EXPECT_EQ(image.pixelColor(r.right - 1, r.bottom - 1), white);
    EXPECT_EQ(image.pixelColor(r.right - 1, r.top + 5), white);
    EXPECT_EQ(image.pixelColor(r.right - 2, r.bottom - 5), c.etched ? grey : light);
    // Nothing outside the rectangle or inside the edge.
    if (r.left > 0) {
        EXPECT_EQ(image.pixelColor(r.left - 1, r.top + 5), light);
    }
    EXPECT_EQ(image.pixelColor(r.right, r.bottom - 5), light);
    EXPECT_EQ(image.pixelColor(r.left + 2, r.top + 2), light);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ClientEdges,
                         ::testing::Values(EdgeCase{15, false, {0, 0, 199, 99}},
                                           EdgeCase{12, false, {0, 0, 199, 99}},
                                           EdgeCase{15, true, {3, 3, 196, 96}},
                                           EdgeCase{12, true, {4, 4, 195, 95}}));

TEST_F(CWindowTest, TrappingOperationsPassErrorsOnUnderOneNumber) {
    auto form = plainForm(200, 100);
    CWindow window;
    window.Client(form.get());

    // A scale that rounds to 0 twips per pixel: the edge arithmetic divides by 0.
    Screen::setTwipsPerPixel(0.4f, 0.4f);
    expectError([&] { window.ClientSunken(); }, 11);
    expectError([&] { window.ClientEtched(50); }, CWindow::PassedOnError,
                QStringLiteral("0 で除算しました。"));
    Screen::setTwipsPerPixel(0, 0);

    expectError([&] { window.ClientEtched(std::numeric_limits<std::int32_t>::min()); },
                CWindow::PassedOnError, QStringLiteral("オーバーフローしました。"));
    useWorkArea(PixelRect{0, 0, 300000000, 100});
    expectError([&] { window.AutoCenter(); }, CWindow::PassedOnError,
                QStringLiteral("オーバーフローしました。"));
}

TEST_F(CWindowTest, WithoutAClient) {
    CWindow window;
    // These do nothing.
    window.ClientSunken();
    window.ClientEtched(50);
    window.AutoCenter();
    window.ZoomUp();
    window.HardCopy();
    EXPECT_FALSE(window.TopMost());
    // These fail as the form would be missing.
    expectError([&] { window.TopMost(true); }, CWindow::PassedOnError, kMissingObject);
    expectError([&] { window.DrawMenuBorder(); }, 91, kMissingObject);

    // A form that has gone counts as none.
    auto form = plainForm(10, 10);
    window.Client(form.get());
    form.reset();
    EXPECT_FALSE(window.TopMost());
}

TEST_F(CWindowTest, TopMostNeitherMovesNorActivates) {
    auto other = plainForm(50, 50);
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    auto form = plainForm(120, 80);
    form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->move(40, 30);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QWindow* active = QGuiApplication::focusWindow();

    CWindow window;
    window.Client(form.get());
    EXPECT_FALSE(window.TopMost());
    window.TopMost(false);
    EXPECT_FALSE(window.TopMost());
    window.TopMost(true);
    EXPECT_TRUE(window.TopMost());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), QPoint(40, 30));
    EXPECT_EQ(QGuiApplication::focusWindow(), active);
    window.TopMost(false);
    EXPECT_FALSE(window.TopMost());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(CWindowTest, DrawMenuBorderRunsUnderTheMenuBar) {
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    main.setCentralWidget(new QWidget);
    main.resize(300, 200);
    Canvas* canvas = Canvas::ofForm(&main);
    canvas->setBackColor(QColor(192, 192, 192));
    CWindow window;
    window.Client(&main);
    window.DrawMenuBorder();

    const QImage& image = canvas->image();
    const int right = canvas->widget()->width() - 1; // (width * 15 - 10) / 15 rounds to width - 1, left out
    EXPECT_EQ(image.pixelColor(0, 0), QColor(192, 192, 192)) << "starts 10 twips in";
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(right - 1, 0), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(right, 0), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(1, 2), QColor(192, 192, 192));
    EXPECT_GT(canvas->widget()->y(), 0) << "the client area starts under the menu bar";
}

TEST(ZoomRectangles, StepCounts) {
    struct Case {
        PixelRect window;
        std::size_t steps;
        int lastHalfWidth, lastHalfHeight;
        int yStopsAfter; // the step after which dy no longer grows
    };
    for (const Case& c : {Case{{0, 0, 400, 300}, 200, 199, 150, 150},
                          Case{{100, 50, 100, 350}, 150, 0, 149, 150}, // zero width
                          Case{{10, 20, 111, 71}, 50, 49, 26, 26}}) {
        const auto steps = CWindow::ZoomRectangles(c.window);
        ASSERT_EQ(steps.size(), c.steps);
        EXPECT_EQ(steps.front().width(), 0);
        EXPECT_EQ(steps.front().height(), 0);
        EXPECT_EQ(steps.back().width() / 2, c.lastHalfWidth);
        EXPECT_EQ(steps.back().height() / 2, std::min(c.lastHalfHeight, c.yStopsAfter));
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const int grewY = steps[i].top < steps[i - 1].top;
            EXPECT_EQ(grewY, int(i) <= c.yStopsAfter) << "step " << i;
        }
    }
}

TEST_F(CWindowTest, ZoomUpPlaysOverAShownForm) {
    auto form = plainForm(30, 20);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    CWindow window;
    window.Client(form.get());
    window.ZoomUp();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(CWindowTest, HardCopyPutsTheFrameOnTheClipboardAndPrintsIt) {
    auto form = plainForm(160, 90);
    form->move(20, 20);
    Canvas::of(form.get())->setBackColor(QColor(0, 0, 255));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("copy.pdf")));

    CWindow window;
    window.Client(form.get());
    window.HardCopy(printer);

    const QImage copy = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copy.size(), QSize(160, 90));
    EXPECT_EQ(copy.pixelColor(80, 45), QColor(0, 0, 255));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
}

} // namespace
