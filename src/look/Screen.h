#pragma once

#include <QColor>

#include <functional>
#include <optional>

// A rectangle in screen pixels as the window system reports it: right and
// bottom lie just outside.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

// The screen as the forms measure it: twips (1440 to the inch) per pixel from
// the logical DPI, and the work area, the desktop without docked bars.
namespace Screen {

constexpr double TwipsPerInch = 1440.0;

// 15 at 96 DPI, 12 at 120 DPI. Single precision, as the forms' scale keeps it.
float twipsPerPixelX();
float twipsPerPixelY();

// Tests pretend another resolution; 0 returns to the screen's own.
void setTwipsPerPixel(float x, float y);

// Twips to whole pixels and back, rounding halves to even.
int toPixelsX(double twips);
int toPixelsY(double twips);
double toTwipsX(double pixels);
double toTwipsY(double pixels);

// The primary screen's available geometry; nothing when there is no screen.
std::optional<PixelRect> workArea();

using WorkAreaSource = std::function<std::optional<PixelRect>()>;
// Tests put a work area of their choosing where the screen's would be; an
// empty function returns to the real one.
void setWorkAreaSource(WorkAreaSource source);

} // namespace Screen

// The 16-colour palette by number: 0 black, 1 blue, ... 6 brown, 7 light grey,
// 8 grey, 9 light blue, ... 14 yellow, 15 white. Throws AppError 5 outside 0 to 15.
QColor QBColor(int number);
