#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

// The frame that the window manager puts around a top-level window: title
// bar and borders, in the widget's pixels. Centring a window needs it before
// the window first shows, when Qt does not know it yet.
namespace WindowFrame {

// A shown window's frame as it stands. Before the first show, under X11, the
// window manager's own estimate (the window's native handle is made for the
// question); elsewhere what the native window reports once made, nothing for
// a window without a frame, and no frame at all when there is no way to ask.
QMargins extents(QWidget* window);

using ExtentsSource = std::function<std::optional<QMargins>(const QWidget*)>;
// Tests put frames of their choosing where the window system's would be; an
// empty function, or a source that answers nothing, returns to the real one.
void setExtentsSource(ExtentsSource source);

} // namespace WindowFrame
