#include "look/WindowFrame.h"

#include "look/NativeWindow.h"

#ifdef VORQUEL_HAVE_XCB
#include "look/X11FrameExtents.h"
#endif

#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

WindowFrame::ExtentsSource& extentsSource() {
    static WindowFrame::ExtentsSource source;
    return source;
}

} // namespace

namespace WindowFrame {

QMargins extents(QWidget* window) {
    if (extentsSource())
        if (const std::optional<QMargins> chosen = extentsSource()(window))
            return *chosen;
    if (!window || !window->isWindow())
        return {};
    if (window->isVisible()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    if (window->windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))
        return {};
#ifdef VORQUEL_HAVE_XCB
    if (const std::optional<QMargins> announced = X11FrameExtents::request(window))
        return *announced;
#endif
    // Other window systems (Windows among them) work the frame out from the
    // window's style as soon as the native window exists.
    NativeWindow::of(window);
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void setExtentsSource(ExtentsSource source) {
    extentsSource() = std::move(source);
}

} // namespace WindowFrame
