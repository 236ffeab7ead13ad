#include "winutil/Beside.h"

#include <algorithm>

namespace Beside {

QPoint place(const QRect& owner, const QSize& window, const QRect& workArea) {
    const int right = owner.right() + 1 + Gap;
    const int left = owner.left() - Gap - window.width();
    const bool fitsRight = right + window.width() <= workArea.right() + 1;
    const bool fitsLeft = left >= workArea.left();
    if (!fitsRight && !fitsLeft)
        return {workArea.left() + (workArea.width() - window.width()) / 2,
                workArea.top() + (workArea.height() - window.height()) / 2};
    const int lowest = std::max(workArea.top(), workArea.bottom() + 1 - window.height());
    return {fitsRight ? right : left, std::clamp(owner.top(), workArea.top(), lowest)};
}

} // namespace Beside
