#include "screens/frmStartUp.h"

#include "look/Screen.h"
#include "messages/ReportThenEnd.h"
#include "messages/StringTable.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "resources/Icons.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

namespace {

frmStartUp* gInstance = nullptr;

// The fixed dialog frame: a raised edge and one pixel of face, three pixels a side.
constexpr int kFrame = 3;

} // namespace

frmStartUp& frmStartUp::instance() {
    if (!gInstance)
        gInstance = new frmStartUp;
    return *gInstance;
}

bool frmStartUp::isLoaded() {
    return gInstance != nullptr;
}

void frmStartUp::release() {
    frmStartUp* screen = gInstance;
    if (!screen)
        return;
    gInstance = nullptr;
    screen->m_tmrExit.stop();
    screen->hide();
    // It may be releasing itself from its own timer; let that call return first.
    screen->deleteLater();
}

frmStartUp::frmStartUp() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("frmStartUp"));
    // Active in version mode, it takes the keys that close it.
    setFocusPolicy(Qt::StrongFocus);
    m_client = new QWidget(this);
    Canvas* canvas = Canvas::of(m_client);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    canvas->setBackColor(QColor(192, 192, 192));
    canvas->setFontName(QStringLiteral("ＭＳ Ｐ明朝"));
    canvas->setFontSize(9.75);
    canvas->setFontBold(true);

    m_tmrExit.setInterval(1);
    connect(&m_tmrExit, &QTimer::timeout, this, [this] { tmrExit_Timer(); });
    connect(qApp, &QApplication::focusWindowChanged, this,
            [this](QWindow* now) { activeWindowChanged(now); });
}

QString frmStartUp::VersionText(int major, int minor, int revision) {
    return QStringLiteral("Ver. %1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 2, 10, QLatin1Char('0'));
}

void frmStartUp::OpenScreen(bool argStartUp) {
    trapped(QStringLiteral("frmStartUp.OpenScreen"), [&] {
        m_startUpMode = argStartUp;
        m_wasActive = false;
        DrawScreen();
        m_window.Client(this);
        m_window.ClientEtched(50);
        m_window.TopMost(true);
        m_window.AutoCenter();
        show();
        // Showing a window makes it the active one; in version mode the
        // screen then closes when the user activates another of our windows.
        activateWindow();
    });
}

void frmStartUp::DrawScreen() {
    resize(Screen::toPixelsX(4300), Screen::toPixelsY(1900));
    // A hidden window gets its resize event only when it shows; the client
    // area must have its size before anything is painted into it.
    layoutClient();
    Canvas* canvas = Canvas::of(m_client);

    const QString name = LoadResString(102);
    canvas->setFontName(QStringLiteral("Times New Roman"));
    canvas->setFontSize(20);
    canvas->setFontBold(true);
    canvas->printShadowed(name, 8, 1230, 140, 0, 1200, 110);

    const QString platform = QStringLiteral("for ") + LoadResString(105);
    canvas->setFontSize(14);
    canvas->printShadowed(platform, 8, 1830, 580, 0, 1800, 550);

    const QString version = VersionText(Application::major(), Application::minor(), Application::revision());
    canvas->setFontSize(12);
    canvas->printShadowed(version, 8, 2580, 830, 0, 2550, 800);

    const QString notice = LoadResString(103);
    canvas->setFontName(QStringLiteral("Arial"));
    canvas->setFontSize(10);
    canvas->printShadowed(notice, 6, 2120, 1250, 14, 2100, 1230);

    const QString contact = LoadResString(101);
    canvas->setFontName(QStringLiteral("ＭＳ Ｐ明朝"));
    canvas->setFontSize(9);
    canvas->printShadowed(contact, 6, 3400, 1500, 14, 3385, 1485);

    // Twice the icon's own size in screen pixels, whatever the resolution.
    canvas->paintPicture(LoadResPicture(501), 200, 650, 64 * Screen::twipsPerPixelX(),
                         64 * Screen::twipsPerPixelY());
}

void frmStartUp::CloseScreen(std::int32_t argInterval) {
    if (argInterval < 0 || argInterval > 65535)
        throw AppError(380, QStringLiteral("プロパティの値が不正です。"));
    m_tmrExit.setInterval(argInterval);
    if (argInterval == 0)
        m_tmrExit.stop();
    else
        m_tmrExit.start();
}

void frmStartUp::tmrExit_Timer() {
    m_tmrExit.stop();
    if (gInstance == this)
        release();
}

void frmStartUp::activeWindowChanged(QWindow* now) {
    if (m_startUpMode || !isVisible() || !now)
        return;
    if (now == windowHandle()) {
        m_wasActive = true;
        return;
    }
    // Another window of ours became active, directly from the screen or
    // after the user has been in another program, which leaves none of our
    // windows active and the screen standing. Until the screen itself has
    // been active, a window taking the focus back (the main window as its
    // menu closes) is no choice of the user's.
    if (m_wasActive)
        CloseScreen(1);
}

void frmStartUp::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const bool closes = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    // The start-up screen is the program's to close, not the keyboard's.
    if (!m_startUpMode && closes && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        CloseScreen(1);
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmStartUp::resizeEvent(QResizeEvent* e) {
    layoutClient();
    QWidget::resizeEvent(e);
}

void frmStartUp::layoutClient() {
    m_client->setGeometry(rect().adjusted(kFrame, kFrame, -kFrame, -kFrame));
}

void frmStartUp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Canvas::paintEdge(p, {0, 0, width(), height()}, Canvas::EdgeRaised);
}
