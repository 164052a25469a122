#pragma once

#include "Pose.h"

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace parlovox::chargen {

/// How a design's face looks.
struct FaceStyle {
    QColor Skin;  ///< for eyelids
    QColor Outline;
    QColor Cheek;              ///< invalid: no cheeks
    double EyeSpacing = 0.24;  ///< of the face size, from the centre to each eye
    double EyeSize = 0.13;     ///< radius, of the face size
    double MouthDrop = 0.26;   ///< mouth below the centre, of the face size
    double MouthWidth = 0.30;
    bool BrowsShown = true;
};

/// Eyes, brows, cheeks and mouth around a face centre.
void DrawFace(QPainter& p, QPointF centre, double size, const Pose& pose, const FaceStyle& style);
/// Only the mouth (designs with a mouth of their own draw the rest with DrawEyes).
void DrawMouth(QPainter& p, QPointF centre, double width, const Pose& pose, const FaceStyle& style);
void DrawEyes(QPainter& p, QPointF centre, double size, const Pose& pose, const FaceStyle& style);

/// A limb as a thick outlined stroke from a shoulder; angle 0 hangs down, 90 points away from
/// the body, 180 straight up. Returns the end point.
QPointF DrawLimb(QPainter& p, QPointF shoulder, double length, double angle, bool left,
                 double thickness, const QColor& fill, const QColor& outline);
/// A round hand or puff with an outline.
void DrawBall(QPainter& p, QPointF centre, double radius, const QColor& fill, const QColor& outline,
              double outlineWidth = 2.0);
/// A filled path with an outline.
void FillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& outline,
                  double width = 2.5);

/// The pose's prop (question mark, sparkles, tear...) around a head at the given canvas point.
void DrawProp(QPainter& p, QPointF head, double headSize, const Pose& pose);

}  // namespace parlovox::chargen
