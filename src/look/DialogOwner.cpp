#include "look/DialogOwner.h"

#include <QApplication>
#include <QWidget>

namespace {
// Screens that stay on top close by themselves on a timer: nothing that must
// outlive them may belong to them.
bool canOwn(const QWidget* w) {
    return w && w->isVisible() && !(w->windowFlags() & Qt::WindowStaysOnTopHint);
}
} // namespace

QWidget* dialogOwner() {
    QWidget* active = QApplication::activeWindow();
    if (canOwn(active))
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && canOwn(w))
            return w;
    return nullptr;
}
