#include "charserver/character/ScreenFit.h"

#include <algorithm>

namespace parlovox::platform::desktop {

QRect ScreenFor(const QRect& window, const QList<QRect>& screens, const QPoint& pointer) {
    const QRect* best = nullptr;
    qint64 bestArea = 0;
    for (const QRect& screen : screens) {
        const QRect common = screen.intersected(window);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    if (best) return *best;
    for (const QRect& screen : screens)
        if (screen.contains(pointer)) return screen;
    return screens.isEmpty() ? QRect() : screens.first();
}

QPoint KeptWholeOn(const QRect& window, const QRect& screen) {
    if (screen.isEmpty()) return window.topLeft();
    const int x =
        std::max(screen.left(), std::min(window.left(), screen.right() + 1 - window.width()));
    const int y =
        std::max(screen.top(), std::min(window.top(), screen.bottom() + 1 - window.height()));
    return {x, y};
}

}  // namespace parlovox::platform::desktop
