#pragma once

#include "charserver/charfile/CharacterData.h"

#include <QByteArray>
#include <QByteArrayView>

namespace parlovox::platform::charfile {

/// The largest image side accepted; real characters stay far below it. Bounds the memory one
/// image or one frame can take whatever a file claims.
inline constexpr int MaxImageSide = 2048;

/// Decodes the format's bit-packed LZ stream (a 0x00 byte, then the bits) into exactly
/// expectedSize bytes. Throws CharFileError on any fault: a back-reference before the start,
/// output beyond expectedSize, a short result, or a size no stream of this length can give.
[[nodiscard]] QByteArray Decompress(QByteArrayView stream, qsizetype expectedSize);

/// Encodes bytes as a stream that Decompress reads back (greedy longest matches).
[[nodiscard]] QByteArray Compress(QByteArrayView data);

/// The image's pixels as stored rows (bottom-up, each Stride() bytes), decompressed when
/// needed. Throws CharFileError when the data is damaged or the image too large.
[[nodiscard]] QByteArray DecodePixels(const Image& image);

/// Makes an image from top-down 8-bit palette indices (width × height bytes, no padding),
/// compressed or raw, with its outline region computed from the transparent index.
[[nodiscard]] Image MakeImage(int width, int height, QByteArrayView topDownPixels,
                              quint8 transparentIndex, bool compress);

/// The outline of the opaque pixels as a Windows RGNDATA: one rectangle per horizontal run,
/// top to bottom and left to right, after a 32-byte header with the bounding rectangle.
[[nodiscard]] QByteArray OutlineRegion(int width, int height, QByteArrayView topDownPixels,
                                       quint8 transparentIndex);

}  // namespace parlovox::platform::charfile
