#pragma once

#include <QWidget>

namespace NativeWindow {

// The window system's handle of a top-level window, created now if the window
// has none yet. Unlike QWidget::winId() alone, it leaves the widgets beside
// the window alone: Qt otherwise gives every child of the window's parent a
// native window of its own (the main window's client area and menu bar, when
// the window is a dialog that belongs to it), and such children keep it.
WId of(QWidget* window);

} // namespace NativeWindow
