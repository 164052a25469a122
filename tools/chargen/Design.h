#pragma once

#include "Pose.h"

#include <QColor>
#include <QPainter>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

namespace parlovox::chargen {

/// What a character sounds like and how its balloon looks.
struct Voice {
    quint32 Speed = 160;
    quint16 Pitch = 100;
    quint16 Gender = 0;
    QString Style;
};

/// One of our own characters: its look, drawn with QPainter for any pose.
class Design {
public:
    virtual ~Design() = default;

    [[nodiscard]] virtual QString Name() const = 0;
    [[nodiscard]] virtual QString Description() const = 0;
    /// The frame every pose is drawn on. It holds the widest and tallest poses whole (leaning
    /// into a move, jumping, arms up) with their props, and keeps its outermost pixels
    /// transparent: what reaches past it would be cut off straight along the edge.
    [[nodiscard]] virtual QSize Canvas() const = 0;
    [[nodiscard]] virtual Voice SpeechVoice() const = 0;
    /// The balloon's background and border.
    [[nodiscard]] virtual QColor BalloonBack() const = 0;
    [[nodiscard]] virtual QColor BalloonBorder() const = 0;

    /// Draws the figure with the origin at the middle of its feet (y grows downwards, so the
    /// figure lies at negative y).
    virtual void DrawFigure(QPainter& p, const Pose& pose) const = 0;
    /// The head's centre in the figure's coordinates, and its size, for the props.
    [[nodiscard]] virtual QPointF HeadCentre() const = 0;
    [[nodiscard]] virtual double HeadSize() const = 0;
    /// Where the feet stand: pixels above the canvas's bottom edge. Leaning turns the figure
    /// round the middle of its feet, which lowers the far side of its base, and some poses slump
    /// or reach below the feet; the footing leaves room for them.
    [[nodiscard]] virtual double Footing() const = 0;
};

/// Every character we ship.
std::vector<std::unique_ptr<Design>> AllDesigns();

}  // namespace parlovox::chargen
