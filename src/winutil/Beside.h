#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window opens beside its owner, so that both can be seen: on the
// owner's right when the window fits there on the work area, else on its
// left, else centred on the work area. Beside the owner it takes the owner's
// top, kept within the work area. Rectangles and sizes are outer ones,
// frames included; the answer is the frame's top-left corner.
namespace Beside {

// The gap between the owner's frame and the window's.
constexpr int Gap = 8;

QPoint place(const QRect& owner, const QSize& window, const QRect& workArea);

} // namespace Beside
