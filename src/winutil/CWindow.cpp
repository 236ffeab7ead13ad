#include "winutil/CWindow.h"

#include "look/Canvas.h"
#include "look/WindowFrame.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Conversion.h"
#include "platform/InstanceLink.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QWindow>

#include <exception>

using Conversion::integerDivide;
using Conversion::roundToInt;

namespace {

AppError missingObject() {
    return AppError(91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
}

// Runs an operation whose errors reach the caller under one number, with the
// description of what went wrong.
template <typename Operation> auto passedOn(Operation&& operation) {
    try {
        return operation();
    } catch (const AppError& e) {
        throw AppError(CWindow::PassedOnError, e.description);
    } catch (const std::exception& e) {
        throw AppError(CWindow::PassedOnError, QString::fromLocal8Bit(e.what()));
    }
}

PixelRect windowRect(const QWidget* form) {
    const QRect g = form->frameGeometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void drawClientEdge(QWidget* form, double border, Canvas::Edge edge) {
    Canvas* canvas = Canvas::ofForm(form);
    const double tppX = Screen::twipsPerPixelX();
    const double tppY = Screen::twipsPerPixelY();
    const PixelRect r{integerDivide(border, tppX), integerDivide(border, tppY),
                      integerDivide(roundToInt(canvas->scaleWidth() - border), tppX),
                      integerDivide(roundToInt(canvas->scaleHeight() - border), tppY)};
    canvas->drawEdge(r, edge);
}

// The desktop cannot be drawn on directly, so the rectangles go into a
// frameless window laid over the form's frame, which starts as a copy of what
// the screen shows there.
class ZoomOverlay : public QWidget {
public:
    ZoomOverlay(const PixelRect& area, const QColor& fill)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput),
          m_area(area), m_fill(fill) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(area.left, area.top, area.width(), area.height());
        if (QScreen* screen = QGuiApplication::screenAt(QPoint(area.left, area.top)))
            m_image = screen
                          ->grabWindow(0, area.left - screen->geometry().x(),
                                       area.top - screen->geometry().y(), area.width(), area.height())
                          .toImage();
        if (m_image.size() != size()) {
            m_image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            m_image.fill(fill);
        }
    }

    void drawRectangle(const PixelRect& r) {
        // Right and bottom lie outside, so a rectangle without size draws nothing.
        if (r.right <= r.left || r.bottom <= r.top)
            return;
        QPainter p(&m_image);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(m_fill);
        p.drawRect(r.left - m_area.left, r.top - m_area.top, r.width() - 1, r.height() - 1);
        p.end();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, m_image);
    }

private:
    PixelRect m_area;
    QColor m_fill;
    QImage m_image;
};

} // namespace

void CWindow::ClientSunken() {
    if (!m_client)
        return;
    drawClientEdge(m_client, 10, Canvas::EdgeSunken);
}

void CWindow::ClientEtched(std::int32_t argBorder) {
    passedOn([&] {
        if (!m_client)
            return;
        drawClientEdge(m_client, argBorder, Canvas::EdgeEtched);
    });
}

void CWindow::AutoCenter() {
    passedOn([&] {
        if (!m_client)
            return;
        const auto work = Screen::workArea();
        if (!work)
            return;
        const double tppX = Screen::twipsPerPixelX();
        const double tppY = Screen::twipsPerPixelY();
        // The outer size, frame included, also before the first show.
        const QMargins frame = WindowFrame::extents(m_client);
        const QSize outer = m_client->size().grownBy(frame);
        const double width = Screen::toTwipsX(outer.width());
        const double height = Screen::toTwipsY(outer.height());
        const std::int32_t workLeft = roundToInt(work->left * tppX);
        const std::int32_t workTop = roundToInt(work->top * tppY);
        const std::int32_t offsetX = roundToInt((double(work->right - work->left) * tppX - width) / 2);
        const std::int32_t offsetY = roundToInt((double(work->bottom - work->top) * tppY - height) / 2);
        const std::int64_t left = std::int64_t(workLeft) + offsetX;
        const std::int64_t top = std::int64_t(workTop) + offsetY;
        const QPoint framePos(roundToInt(left / tppX), roundToInt(top / tppY));
        // A window without a native handle yet is placed by its frame. One
        // that has a handle is placed by its client area, offset by the frame
        // Qt believes it has; before the first show that may still be none.
        if (m_client->testAttribute(Qt::WA_WState_Created)) {
            const QPoint believed = m_client->geometry().topLeft() - m_client->pos();
            m_client->move(framePos + QPoint(frame.left(), frame.top()) - believed);
        } else {
            m_client->move(framePos);
        }
    });
}

bool CWindow::TopMost() const {
    return passedOn([&] {
        if (!m_client)
            return false;
        const QWidget* window = m_client->window();
        const QWindow* handle = window->windowHandle();
        const Qt::WindowFlags flags = handle ? handle->flags() : window->windowFlags();
        return flags.testFlag(Qt::WindowStaysOnTopHint);
    });
}

void CWindow::TopMost(bool value) {
    passedOn([&] {
        if (!m_client)
            throw missingObject();
        QWidget* window = m_client->window();
        Qt::WindowFlags flags = window->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, value);
        if (QWindow* handle = window->windowHandle()) {
            // Tell the window system directly: setting the widget's flags would
            // re-create the window, hiding it and losing its place.
            window->overrideWindowFlags(flags);
            handle->setFlags(flags);
        } else {
            window->setWindowFlags(flags);
        }
    });
}

void CWindow::SetActivePrevInstance() {
    passedOn([] {
        const QString title = Application::title();
        Application::setTitle(QStringLiteral("Second Instance"));
        InstanceLink::handOver(title);
    });
}

void CWindow::DrawMenuBorder() {
    if (!m_client)
        throw missingObject();
    Canvas* canvas = Canvas::ofForm(m_client);
    const double left = canvas->scaleLeft() + 10;
    const double right = canvas->scaleWidth() - 10;
    const double top = canvas->scaleTop();
    canvas->line(left, top, right, top, QBColor(0));
    canvas->line(left, top + 10, right, top + 10, QBColor(15));
}

std::vector<PixelRect> CWindow::ZoomRectangles(const PixelRect& w) {
    const std::int32_t cx = roundToInt(w.left + (w.right - w.left) / 2.0);
    const std::int32_t cy = roundToInt(w.top + (w.bottom - w.top) / 2.0);
    std::vector<PixelRect> steps;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    while (!(cx - dx <= w.left && cy - dy <= w.top)) {
        steps.push_back({cx - dx, cy - dy, cx + dx, cy + dy});
        if (cx - dx > w.left)
            ++dx;
        if (cy - dy > w.top)
            ++dy;
    }
    return steps;
}

void CWindow::ZoomUp() {
    if (!m_client)
        return;
    const PixelRect area = windowRect(m_client);
    const QColor fill = m_client->palette().color(m_client->backgroundRole());
    const std::vector<PixelRect> steps = ZoomRectangles(area);
    if (steps.empty())
        return;
    ZoomOverlay overlay(area, fill);
    overlay.show();
    for (const PixelRect& r : steps) {
        overlay.drawRectangle(r);
        // Everything the program has waiting runs here, a form closing included;
        // the overlay belongs to this call and outlives it all.
        for (int i = 0; i < YieldsPerStep; ++i)
            QCoreApplication::processEvents();
    }
}

void CWindow::HardCopy() {
    if (!m_client)
        return;
    QPrinter printer(QPrinter::HighResolution);
    HardCopy(printer);
}

void CWindow::HardCopy(QPrinter& printer) {
    if (!m_client)
        return;
    const PixelRect w = windowRect(m_client);
    QScreen* screen = m_client->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw AppError(480, QStringLiteral("AutoRedraw イメージを作成できません。"));
    const QRect sg = screen->geometry();
    const QImage shot =
        screen->grabWindow(0, w.left - sg.x(), w.top - sg.y(), w.width(), w.height()).toImage();

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(shot);
    QImage picture = clipboard->image();
    if (picture.isNull())
        picture = shot;

    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(482, QStringLiteral("プリンタ エラーです。"));
    // Its own size: each screen pixel as large on paper as it is on the screen.
    const double scaleX = printer.logicalDpiX() * Screen::twipsPerPixelX() / Screen::TwipsPerInch;
    const double scaleY = printer.logicalDpiY() * Screen::twipsPerPixelY() / Screen::TwipsPerInch;
    painter.drawImage(QRectF(0, 0, picture.width() * scaleX, picture.height() * scaleY), picture);
    painter.end();
}
