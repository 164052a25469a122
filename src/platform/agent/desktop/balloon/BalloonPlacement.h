#pragma once

#include <QPainterPath>
#include <QRect>
#include <QSize>

namespace parlovox::platform::desktop {

/// Where a balloon sits and where its tail points. All positions are in screen pixels.
struct BalloonPlacement {
    /// Which edge of the balloon the tail leaves from.
    enum class TailSide {
        Bottom,  ///< the balloon is above the character
        Top,     ///< the balloon is below the character
    };

    /// The balloon's window, tail included.
    QRect Frame;
    TailSide Side = TailSide::Bottom;
    /// The middle of the tail's base on the body's edge.
    int TailBaseX = 0;
    /// The tail's tip, on the frame's edge.
    int TailTipX = 0;

    /// Places a balloon of `size` (tail included) for a character at `character` on a screen
    /// whose free area is `screen` (the available geometry of the screen the character is on).
    ///
    /// The balloon goes above the character, or below it when there is no room above; when
    /// there is room on neither side it goes on the side with more room and overlaps the
    /// character. It is centred on the character's head and shifted sideways to stay on the
    /// screen; the tail points at the head (at the top of the character from above, at its
    /// bottom from below), as far as the balloon's edges allow. A balloon no larger than the
    /// screen is always fully on it.
    [[nodiscard]] static BalloonPlacement Place(const QRect& character, const QSize& size,
                                                const QRect& screen);

    /// The body's rectangle inside the frame (frame coordinates).
    [[nodiscard]] QRect Body() const;
    /// The balloon's outline in frame coordinates: the rounded body and the tail as one shape.
    [[nodiscard]] QPainterPath Shape() const;

    friend bool operator==(const BalloonPlacement&, const BalloonPlacement&) = default;
};

}  // namespace parlovox::platform::desktop
