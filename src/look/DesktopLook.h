#pragma once

// What makes the program look and behave like a Japanese desktop program:
// Qt's own texts in Japanese, the Japanese UI face for every control, menus
// without empty check boxes, Enter on a focused button. Call once, after the
// application object is made and before the first window.
namespace DesktopLook {

void install();

} // namespace DesktopLook
