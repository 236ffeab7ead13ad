#include "look/FocusReturn.h"

#include "look/DialogOwner.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

void giveBack(QWidget* window, QWidget* focus) {
    if (!window || !window->isVisible())
        return;
    // Another box opened in the meantime keeps the keyboard; the window it
    // came over gets it back when that one closes.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window)
        return;
    window->activateWindow();
    // The reason of an activation: a text box entered anew would select
    // its text, which the user never asked for.
    if (focus && focus->window() == window && focus->isVisible() && window->focusWidget() != focus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

FocusReturn::FocusReturn() : m_window(dialogOwner()) {
    if (m_window)
        m_focus = m_window->focusWidget();
}

FocusReturn::~FocusReturn() {
    if (!m_window)
        return;
    giveBack(m_window, m_focus);
    // Asked again once the closing box's own events have passed, unless the
    // user has gone to another window of ours meanwhile: the window system
    // may have left the activation with the closed box after all.
    QTimer::singleShot(0, m_window.data(), [window = m_window, focus = m_focus] {
        const QWidget* active = QApplication::activeWindow();
        if (!active || active == window || !active->isVisible())
            giveBack(window, focus);
    });
}
