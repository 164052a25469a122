#pragma once

#include "Design.h"
#include "charserver/charfile/CharacterData.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

namespace parlovox::chargen {

struct BuiltCharacter {
    platform::charfile::CharacterData Data;
    /// The rest pose as palette indices (top-down), for the character's picture.
    QByteArray Picture;
    QList<QRgb> Colours;
};

/// Draws a pose of a design on a transparent canvas of the design's size.
[[nodiscard]] QImage Render(const Design& design, const Pose& pose);

/// Draws every animation of a design and assembles the character: one palette, each frame
/// cropped to what it shows, identical images stored once, and for frames that talk an overlay
/// per mouth shape covering just the mouth.
[[nodiscard]] BuiltCharacter Build(const Design& design);

/// Writes palette indices as a GIF picture with index 0 transparent; false when it fails.
bool WriteGif(const QString& path, int width, int height, const QByteArray& indices,
              const QList<QRgb>& colours);

}  // namespace parlovox::chargen
