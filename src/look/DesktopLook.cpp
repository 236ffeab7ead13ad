#include "look/DesktopLook.h"

#include "look/EnterPressesButton.h"
#include "look/Fonts.h"
#include "look/MenuCheckStyle.h"
#include "look/QtTranslations.h"

#include <QApplication>
#include <QStyle>

namespace DesktopLook {

void install() {
    QtTranslations::install();
    // Menus, message boxes and the file dialog are windows of their own and
    // take the application's font, not the forms'.
    QApplication::setFont(Fonts::uiFont());
    QApplication::setStyle(new MenuCheckStyle(QApplication::style()->name()));
    EnterPressesButton::install();
}

} // namespace DesktopLook
