#include "platform/agent/desktop/character/ui/ChangedArea.h"

#include <algorithm>
#include <cstring>

namespace parlovox::platform::desktop {

QRect ChangedArea(const QImage& shown, const QImage& next) {
    if (shown.isNull() || shown.size() != next.size() || shown.format() != next.format() ||
        shown.depth() != 32)
        return next.rect();
    if (shown.constBits() == next.constBits()) return {};  // one picture, shared
    int top = -1;
    int bottom = -1;
    int left = next.width();
    int right = -1;
    const auto rowBytes = std::size_t(next.width()) * 4;
    for (int y = 0; y < next.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(next.constScanLine(y));
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        int x = 0;
        while (a[x] == b[x])
            ++x;
        left = std::min(left, x);
        int last = next.width() - 1;
        while (a[last] == b[last])
            --last;
        right = std::max(right, last);
    }
    if (top < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace parlovox::platform::desktop
