#include "look/NativeWindow.h"

#include <QCoreApplication>

namespace NativeWindow {

WId of(QWidget* window) {
    const bool siblingsLeftAlone = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    const WId id = window->winId();
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblingsLeftAlone);
    return id;
}

} // namespace NativeWindow
