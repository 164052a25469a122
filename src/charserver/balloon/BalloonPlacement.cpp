#include "charserver/balloon/BalloonPlacement.h"

#include "charserver/balloon/BalloonLayout.h"

#include <QPolygonF>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace parlovox::platform::desktop {

namespace {

/// Clamps value into [low, high], preferring low when the range is empty.
int ClampLow(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

/// The area the two rectangles share, in pixels.
qint64 Covered(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return qint64(common.width()) * common.height();
}

}  // namespace

BalloonPlacement BalloonPlacement::Place(const QRect& character, const QSize& size,
                                         const QRect& screen, const QList<QRect>& others) {
    const int width = size.width();
    const int height = size.height();
    const int headX = character.left() + character.width() / 2;

    // Room between the character and the screen's top and bottom edges.
    const int roomAbove = character.top() - screen.top();
    const int roomBelow = screen.bottom() - character.bottom();
    const bool above = height <= roomAbove || (height > roomBelow && roomAbove >= roomBelow);
    const auto clampLeft = [&](int left) {
        return ClampLow(left, screen.left(), screen.right() + 1 - width);
    };
    const int centred = clampLeft(headX - width / 2);
    if (others.isEmpty()) return Build(character, size, screen, above, centred);

    // The places to try: on the chosen side, then the other, each centred and then beside each
    // other balloon, the nearest first.
    QList<int> lefts{centred};
    for (const QRect& other : others)
        lefts << clampLeft(other.left() - width) << clampLeft(other.right() + 1);
    std::stable_sort(lefts.begin(), lefts.end(), [centred](int a, int b) {
        return std::abs(a - centred) < std::abs(b - centred);
    });
    std::optional<BalloonPlacement> best;
    qint64 bestCovered = 0;
    for (const bool side : {above, !above}) {
        for (const int left : lefts) {
            // Beside the character, where the tail reaches it.
            if (left != centred && (left + width <= character.left() || left > character.right()))
                continue;
            const BalloonPlacement candidate = Build(character, size, screen, side, left);
            qint64 covered = 0;
            for (const QRect& other : others)
                covered += Covered(candidate.Frame, other);
            if (covered == 0) return candidate;
            if (!best || covered < bestCovered) {
                best = candidate;
                bestCovered = covered;
            }
        }
    }
    return *best;
}

BalloonPlacement BalloonPlacement::Build(const QRect& character, const QSize& size,
                                         const QRect& screen, bool above, int left) {
    BalloonPlacement placement;
    const int width = size.width();
    const int height = size.height();
    const int headX = character.left() + character.width() / 2;
    placement.Side = above ? TailSide::Bottom : TailSide::Top;
    const int top = above ? character.top() - height : character.bottom() + 1;
    placement.Frame =
        QRect(left, ClampLow(top, screen.top(), screen.bottom() + 1 - height), width, height);

    // The tail's base stays clear of the rounded corners; its tip leans towards the head.
    const int halfBase = BalloonGeometry::TailBaseWidth / 2;
    const int baseLow = left + BalloonGeometry::CornerRadius + halfBase;
    const int baseHigh = left + width - 1 - BalloonGeometry::CornerRadius - halfBase;
    placement.TailBaseX = ClampLow(headX, baseLow, std::max(baseLow, baseHigh));
    placement.TailTipX = ClampLow(headX, left + 1, left + width - 2);
    return placement;
}

QRect BalloonPlacement::Body() const {
    const int bodyHeight = Frame.height() - BalloonGeometry::TailHeight;
    const int top = Side == TailSide::Top ? BalloonGeometry::TailHeight : 0;
    return {0, top, Frame.width(), bodyHeight};
}

QPainterPath BalloonPlacement::Shape() const {
    // Half a pixel inside the frame, so that a one-pixel border drawn on the outline stays in it.
    const QRectF body = QRectF(Body()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal baseX = TailBaseX - Frame.left() + 0.5;
    const qreal tipX = TailTipX - Frame.left() + 0.5;
    const qreal halfBase = BalloonGeometry::TailBaseWidth / 2.0;
    const bool down = Side == TailSide::Bottom;
    // The base reaches a little into the body, so that the union leaves no seam.
    const qreal baseY = down ? body.bottom() - 1 : body.top() + 1;
    const qreal tipY = down ? Frame.height() - 0.5 : 0.5;

    QPainterPath shape;
    shape.addRoundedRect(body, BalloonGeometry::CornerRadius, BalloonGeometry::CornerRadius);
    QPainterPath tail;
    tail.addPolygon(QPolygonF{{baseX - halfBase, baseY}, {tipX, tipY}, {baseX + halfBase, baseY}});
    tail.closeSubpath();
    return shape.united(tail).simplified();
}

}  // namespace parlovox::platform::desktop
