#include "look/Screen.h"

#include "platform/AppError.h"
#include "platform/Conversion.h"

#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace {

float gOverrideX = 0;
float gOverrideY = 0;

Screen::WorkAreaSource& workAreaSource() {
    static Screen::WorkAreaSource source;
    return source;
}

float fromDpi(qreal dpi) {
    return dpi > 0 ? static_cast<float>(Screen::TwipsPerInch / dpi) : 15.0f;
}

QScreen* primary() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                        : nullptr;
}

} // namespace

namespace Screen {

float twipsPerPixelX() {
    if (gOverrideX > 0)
        return gOverrideX;
    QScreen* s = primary();
    return s ? fromDpi(s->logicalDotsPerInchX()) : 15.0f;
}

float twipsPerPixelY() {
    if (gOverrideY > 0)
        return gOverrideY;
    QScreen* s = primary();
    return s ? fromDpi(s->logicalDotsPerInchY()) : 15.0f;
}

void setTwipsPerPixel(float x, float y) {
    gOverrideX = x;
    gOverrideY = y;
}

int toPixelsX(double twips) {
    return Conversion::roundToInt(twips / twipsPerPixelX());
}
int toPixelsY(double twips) {
    return Conversion::roundToInt(twips / twipsPerPixelY());
}
double toTwipsX(double pixels) {
    return pixels * twipsPerPixelX();
}
double toTwipsY(double pixels) {
    return pixels * twipsPerPixelY();
}

std::optional<PixelRect> workArea() {
    if (workAreaSource())
        return workAreaSource()();
    QScreen* s = primary();
    if (!s)
        return std::nullopt;
    const QRect g = s->availableGeometry();
    return PixelRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void setWorkAreaSource(WorkAreaSource source) {
    workAreaSource() = std::move(source);
}

} // namespace Screen

QColor QBColor(int number) {
    static const QRgb palette[16] = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
    };
    if (number < 0 || number > 15)
        throw AppError(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
    return QColor(palette[number]);
}
