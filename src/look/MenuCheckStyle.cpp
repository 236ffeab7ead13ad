#include "look/MenuCheckStyle.h"

#include <QMenu>
#include <QStyleOption>

MenuCheckStyle::MenuCheckStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void MenuCheckStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    const bool menuIndicator = element == PE_IndicatorMenuCheckMark ||
                               (element == PE_IndicatorCheckBox && qobject_cast<const QMenu*>(widget));
    if (menuIndicator && option && !(option->state & State_On))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
