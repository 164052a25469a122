#pragma once

#include <QList>
#include <QMap>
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
    /// whose free area is `screen` (the available geometry of the screen the character is on),
    /// clear of the balloons shown at `others`.
    ///
    /// The balloon goes above the character, or below it when there is no room above; when
    /// there is room on neither side it goes on the side with more room and overlaps the
    /// character. It is centred on the character's head and shifted sideways to stay on the
    /// screen; the tail points at the head (at the top of the character from above, at its
    /// bottom from below), as far as the balloon's edges allow. A balloon no larger than the
    /// screen is always fully on it. Where it would cover another balloon it moves sideways,
    /// as little as it takes, to a place beside that balloon, or to the character's other
    /// side; where no place is clear it takes the one that covers least.
    [[nodiscard]] static BalloonPlacement Place(const QRect& character, const QSize& size,
                                                const QRect& screen,
                                                const QList<QRect>& others = {});

    /// The body's rectangle inside the frame (frame coordinates).
    [[nodiscard]] QRect Body() const;
    /// The balloon's outline in frame coordinates: the rounded body and the tail as one shape.
    [[nodiscard]] QPainterPath Shape() const;

    friend bool operator==(const BalloonPlacement&, const BalloonPlacement&) = default;

private:
    /// The placement on one side with the frame's left edge given.
    static BalloonPlacement Build(const QRect& character, const QSize& size, const QRect& screen,
                                  bool above, int left);
};

/// Where the balloons on the desktop stand, so that each is placed clear of the others. Each
/// balloon puts its frame here while it shows and takes it away when it hides.
class BalloonSpace {
public:
    void Put(const void* balloon, const QRect& frame) { m_frames.insert(balloon, frame); }
    void Remove(const void* balloon) { m_frames.remove(balloon); }
    /// The frames of the balloons other than this one.
    [[nodiscard]] QList<QRect> Others(const void* balloon) const {
        QList<QRect> others;
        for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it)
            if (it.key() != balloon) others << it.value();
        return others;
    }

private:
    QMap<const void*, QRect> m_frames;
};

}  // namespace parlovox::platform::desktop
