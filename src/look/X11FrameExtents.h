#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// Asks an X11 window manager how wide a frame it will give a window that is
// not mapped yet (_NET_REQUEST_FRAME_EXTENTS), and waits briefly for the
// answer. Nothing when the program does not run on X11, the window manager
// does not offer the request, or it does not answer in time.
namespace X11FrameExtents {

std::optional<QMargins> request(QWidget* window);

} // namespace X11FrameExtents
