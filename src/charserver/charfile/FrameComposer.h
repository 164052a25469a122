#pragma once

#include "charserver/charfile/CharacterData.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

namespace parlovox::platform::charfile {

/// No mouth overlay.
inline constexpr int NoMouth = -1;

/// The palette as a colour table of 256 entries: the transparent index has alpha 0, indices
/// the palette lacks are opaque black.
[[nodiscard]] QList<QRgb> ColourTable(const CharacterData& character);

/// Draws one frame of an animation as an ARGB image of the character's size: the frame's
/// images from last to first (the first ends up on top), clipped to the frame, then, when mouth
/// is a mouth shape the frame has an overlay for, that overlay on top (leaving out the first
/// image when the overlay says so). Pixels of the transparent index stay transparent; image
/// indices the file lacks draw nothing. Images are decoded here, as they are needed.
/// Throws CharFileError when an image's data is damaged, the character is larger than
/// MaxImageSide, or the animation or frame does not exist.
[[nodiscard]] QImage ComposeFrame(const CharacterData& character, qsizetype animation,
                                  qsizetype frame, int mouth = NoMouth);

/// ComposeFrame in two steps, for frames that differ only in their mouth: the frame without the
/// overlay for `mouth` (leaving out the first image when that overlay says so), then the overlay
/// drawn onto a copy of it. Throw as ComposeFrame does.
[[nodiscard]] QImage ComposeFrameBase(const CharacterData& character, qsizetype animation,
                                      qsizetype frame, int mouth = NoMouth);
[[nodiscard]] QImage AddMouth(const CharacterData& character, const QImage& base,
                              qsizetype animation, qsizetype frame, int mouth);

/// What a frame looks like, as ComposeFrame draws it: its images where they stand and the mouth
/// overlay it would draw. Frames with equal looks compose to equal pictures (a held pose, the
/// rest pose that many animations share). Empty for an animation or frame that does not exist.
[[nodiscard]] QByteArray FrameLook(const CharacterData& character, qsizetype animation,
                                   qsizetype frame, int mouth = NoMouth);
/// The part of FrameLook that ComposeFrameBase draws (the look without the overlay).
[[nodiscard]] QByteArray FrameBaseLook(const CharacterData& character, qsizetype animation,
                                       qsizetype frame, int mouth = NoMouth);

/// One image of the character on its own, as ARGB (a null image for an empty one).
[[nodiscard]] QImage ImageAsArgb(const CharacterData& character, qsizetype image);

}  // namespace parlovox::platform::charfile
