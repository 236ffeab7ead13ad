#include "look/QtMousePointer.h"

#include "platform/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace QtMousePointer {

void install() {
    MousePointer::setDisplayHook([](int pointer) {
        // Qt keeps a stack of override cursors; ours is at most one deep.
        static bool busy = false;
        if (pointer == MousePointer::Hourglass && !busy) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            busy = true;
        } else if (pointer != MousePointer::Hourglass && busy) {
            QGuiApplication::restoreOverrideCursor();
            busy = false;
        }
    });
}

} // namespace QtMousePointer
