#pragma once

#include <QProxyStyle>

// The application's style, except that a checkable menu item that is not
// ticked shows nothing beside it, as menus did on the desktop this program
// comes from; the styles here draw an empty box there, which reads as an
// option to tick rather than as a choice among several.
class MenuCheckStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Wraps the style of the given name (the one in use, as a rule).
    explicit MenuCheckStyle(const QString& baseStyle);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
