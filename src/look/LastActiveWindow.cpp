#include "look/LastActiveWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace {

QPointer<QWindow>& remembered() {
    static QPointer<QWindow> window;
    return window;
}

QWindow* target() {
    if (QWindow* w = remembered(); w && w->isVisible())
        return w;
    // A modal dialog outranks the window it blocks, as it would have been the
    // one active.
    if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal->isVisible())
        return modal;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && w->type() != Qt::ToolTip && w->type() != Qt::Popup)
            return w;
    return nullptr;
}

} // namespace

namespace LastActiveWindow {

void install() {
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* w) {
        if (w)
            remembered() = w;
    });
}

void bringForward() {
    QWindow* w = target();
    if (!w)
        return;
    if (w->windowStates() & Qt::WindowMinimized)
        w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
    w->raise();
    w->requestActivate();
}

} // namespace LastActiveWindow
