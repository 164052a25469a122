#include "charserver/charfile/FrameComposer.h"

#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/ImageCodec.h"

#include <algorithm>

namespace parlovox::platform::charfile {
namespace {

/// Draws one stored image onto the canvas at (left, top), skipping transparent pixels.
void DrawLayer(QImage& canvas, const Image& image, int left, int top, const QList<QRgb>& table,
               quint8 transparent) {
    if (image.Empty || image.Width == 0 || image.Height == 0) return;
    const QByteArray rows = DecodePixels(image);
    const qsizetype stride = image.Stride();
    const int x0 = std::max(0, -left);
    const int x1 = std::min(int(image.Width), canvas.width() - left);
    const int y0 = std::max(0, -top);
    const int y1 = std::min(int(image.Height), canvas.height() - top);
    for (int y = y0; y < y1; ++y) {
        // Rows are stored bottom-up.
        const auto* src = reinterpret_cast<const quint8*>(rows.constData()) +
                          qsizetype(image.Height - 1 - y) * stride;
        auto* dst = reinterpret_cast<QRgb*>(canvas.scanLine(top + y));
        for (int x = x0; x < x1; ++x) {
            const quint8 index = src[x];
            if (index != transparent) dst[left + x] = table[index];
        }
    }
}

/// The overlay of the mouth shape that a frame has, or none.
const MouthOverlay* OverlayFor(const Frame& frame, int mouth) {
    if (mouth == NoMouth) return nullptr;
    const auto found = std::find_if(frame.Mouths.begin(), frame.Mouths.end(),
                                    [mouth](const MouthOverlay& m) { return m.Mouth == mouth; });
    return found != frame.Mouths.end() ? &*found : nullptr;
}

/// The frame asked for; throws when it or the character cannot be drawn.
const Frame& FrameToDraw(const CharacterData& character, qsizetype animation, qsizetype frame) {
    if (animation < 0 || animation >= character.Animations.size())
        throw CharFileError("no such animation");
    const Animation& a = character.Animations[animation];
    if (frame < 0 || frame >= a.Frames.size()) throw CharFileError("no such frame");
    if (character.Width > MaxImageSide || character.Height > MaxImageSide)
        throw CharFileError("the character is too large");
    return a.Frames[frame];
}

void DrawImage(QImage& canvas, const CharacterData& character, const QList<QRgb>& table,
               quint32 index, int x, int y) {
    if (index < quint32(character.Images.size()))
        DrawLayer(canvas, character.Images[qsizetype(index)], x, y, table,
                  character.TransparentIndex);
}

/// FrameLook, or its base part alone.
QByteArray Look(const CharacterData& character, qsizetype animation, qsizetype frame, int mouth,
                bool withMouth) {
    if (animation < 0 || animation >= character.Animations.size()) return {};
    const Animation& a = character.Animations[animation];
    if (frame < 0 || frame >= a.Frames.size()) return {};
    const Frame& f = a.Frames[frame];
    const MouthOverlay* overlay = OverlayFor(f, mouth);
    QByteArray look;
    const auto add = [&look](quint32 image, qint16 x, qint16 y) {
        look.append(reinterpret_cast<const char*>(&image), sizeof image);
        look.append(reinterpret_cast<const char*>(&x), sizeof x);
        look.append(reinterpret_cast<const char*>(&y), sizeof y);
    };
    // The images that are drawn, and the overlay after a marker that no image index takes.
    const qsizetype last = (overlay != nullptr && overlay->ReplaceTopImage) ? 1 : 0;
    for (qsizetype i = f.Images.size() - 1; i >= last; --i)
        add(f.Images[i].Image, f.Images[i].X, f.Images[i].Y);
    add(0xFFFFFFFFu, 0, 0);
    if (withMouth && overlay != nullptr) add(overlay->Image, overlay->X, overlay->Y);
    return look;
}

}  // namespace

QList<QRgb> ColourTable(const CharacterData& character) {
    QList<QRgb> table(256, qRgb(0, 0, 0));
    const qsizetype colours = std::min<qsizetype>(256, character.Palette.size());
    for (qsizetype i = 0; i < colours; ++i)
        table[i] = 0xFF000000u | character.Palette[i];
    table[character.TransparentIndex] = 0;
    return table;
}

QImage ComposeFrameBase(const CharacterData& character, qsizetype animation, qsizetype frame,
                        int mouth) {
    const Frame& f = FrameToDraw(character, animation, frame);
    QImage canvas(character.Width, character.Height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    const QList<QRgb> table = ColourTable(character);
    const MouthOverlay* overlay = OverlayFor(f, mouth);
    const qsizetype last = (overlay != nullptr && overlay->ReplaceTopImage) ? 1 : 0;
    for (qsizetype i = f.Images.size() - 1; i >= last; --i)
        DrawImage(canvas, character, table, f.Images[i].Image, f.Images[i].X, f.Images[i].Y);
    return canvas;
}

QImage AddMouth(const CharacterData& character, const QImage& base, qsizetype animation,
                qsizetype frame, int mouth) {
    const MouthOverlay* overlay = OverlayFor(FrameToDraw(character, animation, frame), mouth);
    if (overlay == nullptr) return base;
    QImage canvas = base.copy();
    DrawImage(canvas, character, ColourTable(character), overlay->Image, overlay->X, overlay->Y);
    return canvas;
}

QImage ComposeFrame(const CharacterData& character, qsizetype animation, qsizetype frame,
                    int mouth) {
    return AddMouth(character, ComposeFrameBase(character, animation, frame, mouth), animation,
                    frame, mouth);
}

QByteArray FrameLook(const CharacterData& character, qsizetype animation, qsizetype frame,
                     int mouth) {
    return Look(character, animation, frame, mouth, true);
}

QByteArray FrameBaseLook(const CharacterData& character, qsizetype animation, qsizetype frame,
                         int mouth) {
    return Look(character, animation, frame, mouth, false);
}

QImage ImageAsArgb(const CharacterData& character, qsizetype index) {
    if (index < 0 || index >= character.Images.size()) throw CharFileError("no such image");
    const Image& image = character.Images[index];
    if (image.Empty) return {};
    if (image.Width > MaxImageSide || image.Height > MaxImageSide)
        throw CharFileError("an image is too large");
    QImage out(image.Width, image.Height, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    DrawLayer(out, image, 0, 0, ColourTable(character), character.TransparentIndex);
    return out;
}

}  // namespace parlovox::platform::charfile
