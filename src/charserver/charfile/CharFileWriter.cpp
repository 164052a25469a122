#include "charserver/charfile/CharFileWriter.h"

#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/ImageCodec.h"

#include <QSaveFile>
#include <QtEndian>

#include <limits>
#include <string>

namespace parlovox::platform::charfile {
namespace {

constexpr quint32 Magic = 0xABCDABC3;
constexpr qsizetype HeaderSize = 36;

[[noreturn]] void Unfit(const std::string& what) {
    throw CharFileError("the character cannot be written: " + what);
}

/// Appends little-endian fields.
class ByteWriter {
public:
    QByteArray Bytes;

    void U8(quint32 v) { Bytes.append(char(v & 0xFF)); }
    void U16(quint32 v) { Put<quint16>(quint16(v)); }
    void U32(quint32 v) { Put<quint32>(v); }
    void I16(qint16 v) { Put<qint16>(v); }
    void I32(qint32 v) { Put<qint32>(v); }
    void Raw(QByteArrayView bytes) { Bytes.append(bytes); }
    void Guid(const charfile::Guid& guid) {
        Bytes.append(reinterpret_cast<const char*>(guid.data()), qsizetype(guid.size()));
    }
    void String(const QString& text) {
        U32(quint32(text.size()));
        if (text.isEmpty()) return;
        for (const QChar unit : text)
            U16(unit.unicode());
        U16(0);
    }
    /// A count that must fit a field of the given maximum.
    void Count(qsizetype n, qsizetype max, int bytes, const char* what) {
        if (n > max) Unfit(std::string("too many ") + what);
        if (bytes == 1) U8(quint32(n));
        if (bytes == 2) U16(quint32(n));
        if (bytes == 4) U32(quint32(n));
    }
    void Locator(qsizetype offset, qsizetype size) {
        if (offset + size > std::numeric_limits<quint32>::max()) Unfit("the file is too large");
        U32(quint32(offset));
        U32(quint32(size));
    }
    [[nodiscard]] qsizetype Size() const { return Bytes.size(); }
    void PatchU32(qsizetype at, quint32 v) { qToLittleEndian(v, Bytes.data() + at); }

private:
    template <typename T>
    void Put(T v) {
        char le[sizeof(T)];
        qToLittleEndian(v, le);
        Bytes.append(le, sizeof(T));
    }
};

/// 0xFFRRGGBB as a COLORREF (0x00BBGGRR).
quint32 ToColorRef(Rgb rgb) {
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

void WriteFrame(ByteWriter& out, const Frame& frame) {
    out.Count(frame.Images.size(), 0xFFFF, 2, "images in a frame");
    for (const FrameImage& image : frame.Images) {
        out.U32(image.Image);
        out.I16(image.X);
        out.I16(image.Y);
    }
    out.U16(frame.Sound);
    out.U16(frame.Duration);
    out.I16(frame.ExitFrame);
    out.Count(frame.Branches.size(), 0xFF, 1, "branches in a frame");
    for (const Branch& branch : frame.Branches) {
        out.U16(branch.Frame);
        out.U16(branch.Probability);
    }
    out.Count(frame.Mouths.size(), 0xFF, 1, "mouths in a frame");
    for (const MouthOverlay& mouth : frame.Mouths) {
        out.U8(mouth.Mouth);
        out.U8(mouth.ReplaceTopImage ? 1 : 0);
        out.U32(mouth.Image);
        out.I16(mouth.X);
        out.I16(mouth.Y);
        out.U16(mouth.MouthX);
        out.U16(mouth.MouthY);
    }
}

void WriteAnimation(ByteWriter& out, const Animation& animation) {
    out.String(animation.StoredName.isEmpty() ? animation.Name.toUpper() : animation.StoredName);
    out.U8(animation.TransitionType);
    out.String(animation.ReturnAnimation);
    if (animation.Frames.isEmpty()) Unfit("an animation without frames");
    out.Count(animation.Frames.size(), 0xFFFF, 2, "frames in an animation");
    for (const Frame& frame : animation.Frames)
        WriteFrame(out, frame);
}

void WriteImage(ByteWriter& out, const Image& image, quint8 transparentIndex) {
    if (image.Empty) {
        out.U8(0);
        return;
    }
    out.U8(1);
    out.U16(image.Width);
    out.U16(image.Height);
    out.U8(image.Compressed ? 1 : 0);
    out.Count(image.Pixels.Size, std::numeric_limits<quint32>::max(), 4, "pixel bytes");
    out.Raw(image.Pixels.View());
    if (!image.Region.IsEmpty()) {
        out.U32(image.RegionCompressedSize);
        out.U32(image.RegionSize);
        out.Raw(image.Region.View());
        return;
    }
    // No outline in the model: compute it from the pixels, stored raw.
    const QByteArray rows = DecodePixels(image);
    const qsizetype stride = image.Stride();
    QByteArray topDown(qsizetype(image.Width) * image.Height, Qt::Uninitialized);
    for (int y = 0; y < image.Height; ++y) {
        std::copy_n(rows.constData() + qsizetype(image.Height - 1 - y) * stride, image.Width,
                    topDown.data() + qsizetype(y) * image.Width);
    }
    const QByteArray region = OutlineRegion(image.Width, image.Height, topDown, transparentIndex);
    out.U32(0);
    out.U32(quint32(region.size()));
    out.Raw(region);
}

void WriteInfo(ByteWriter& out, const CharacterData& c, qsizetype blockOffset) {
    out.U16(c.MinorVersion);
    out.U16(c.MajorVersion);
    const qsizetype namesLocator = out.Size();
    out.Locator(0, 0);  // patched below
    out.Guid(c.Id);
    out.U16(c.Width);
    out.U16(c.Height);
    out.U8(c.TransparentIndex);
    quint32 flags = c.Flags & ~quint32(FlagVoiceDisabled | FlagVoiceEnabled | FlagBalloonDisabled |
                                       FlagBalloonEnabled);
    flags |= c.Voice ? FlagVoiceEnabled : FlagVoiceDisabled;
    flags |= c.Balloon ? FlagBalloonEnabled : FlagBalloonDisabled;
    out.U32(flags);
    out.U16(c.AnimationSetMajor);
    out.U16(c.AnimationSetMinor);
    if (c.Voice) {
        const VoiceInfo& v = *c.Voice;
        out.Guid(v.Engine);
        out.Guid(v.Mode);
        out.U32(v.Speed);
        out.U16(v.Pitch);
        out.U8(v.HasExtra ? 1 : 0);
        if (v.HasExtra) {
            out.U16(v.LanguageId);
            out.String(v.Dialect);
            out.U16(v.Gender);
            out.U16(v.Age);
            out.String(v.Style);
        }
    }
    if (c.Balloon) {
        const BalloonInfo& b = *c.Balloon;
        out.U8(b.Lines);
        out.U8(b.CharsPerLine);
        out.U32(ToColorRef(b.TextColor));
        out.U32(ToColorRef(b.BackColor));
        out.U32(ToColorRef(b.BorderColor));
        out.String(b.FontName);
        out.I32(b.FontHeight);
        out.I32(b.FontWeight);
        out.U8(b.Italic ? 1 : 0);
        out.U8(b.Reserved);
    }
    out.Count(c.Palette.size(), 0xFFFFFF, 4, "palette colours");
    for (const Rgb colour : c.Palette)
        out.U32(colour & 0xFFFFFFu);
    out.U8(c.Tray ? 1 : 0);
    if (c.Tray) {
        for (const Blob* bitmap : {&c.Tray->Mask, &c.Tray->Color}) {
            out.Count(bitmap->Size, std::numeric_limits<quint32>::max(), 4, "tray icon bytes");
            out.Raw(bitmap->View());
        }
    }
    out.Count(c.States.size(), 0xFFFF, 2, "states");
    for (const State& state : c.States) {
        out.String(state.Name);
        out.Count(state.Animations.size(), 0xFFFF, 2, "animations in a state");
        for (const QString& name : state.Animations)
            out.String(name);
    }
    const qsizetype names = out.Size();
    out.Count(c.Localized.size(), 0xFFFF, 2, "languages");
    for (const LocalizedInfo& info : c.Localized) {
        out.U16(info.LanguageId);
        out.String(info.Name);
        out.String(info.Description);
        out.String(info.Extra);
    }
    // The names' locator points at their list inside this block and runs to its end.
    out.PatchU32(namesLocator, quint32(blockOffset + names));
    out.PatchU32(namesLocator + 4, quint32(out.Size() - names));
}

/// Writes records, then their list (a locator and a zero checksum each); returns the list's
/// offset and size.
template <typename Item, typename WriteItem>
std::pair<qsizetype, qsizetype> WriteRecords(ByteWriter& out, const QList<Item>& items,
                                             WriteItem writeItem) {
    QList<std::pair<qsizetype, qsizetype>> at;
    at.reserve(items.size());
    for (const Item& item : items) {
        const qsizetype start = out.Size();
        writeItem(item);
        at.append({start, out.Size() - start});
    }
    const qsizetype list = out.Size();
    out.U32(quint32(items.size()));
    for (const auto& [offset, size] : at) {
        out.Locator(offset, size);
        out.U32(0);
    }
    return {list, out.Size() - list};
}

}  // namespace

QByteArray WriteCharacter(const CharacterData& c) {
    ByteWriter out;
    out.Bytes.reserve(1 << 16);
    out.Bytes.fill('\0', HeaderSize);

    // Records first, then their lists, then the character information, as real files do.
    QList<std::pair<qsizetype, qsizetype>> animationAt;
    for (const Animation& animation : c.Animations) {
        const qsizetype start = out.Size();
        WriteAnimation(out, animation);
        animationAt.append({start, out.Size() - start});
    }
    const auto images = WriteRecords(
        out, c.Images, [&](const Image& image) { WriteImage(out, image, c.TransparentIndex); });
    const auto sounds =
        WriteRecords(out, c.Sounds, [&](const Sound& sound) { out.Raw(sound.Wave.View()); });

    const qsizetype animationList = out.Size();
    out.U32(quint32(c.Animations.size()));
    for (qsizetype i = 0; i < c.Animations.size(); ++i) {
        out.String(c.Animations[i].Name);
        out.Locator(animationAt[i].first, animationAt[i].second);
    }
    const qsizetype animationListSize = out.Size() - animationList;

    const qsizetype info = out.Size();
    WriteInfo(out, c, info);
    const qsizetype infoSize = out.Size() - info;

    ByteWriter header;
    header.U32(Magic);
    header.Locator(info, infoSize);
    header.Locator(animationList, animationListSize);
    header.Locator(images.first, images.second);
    header.Locator(sounds.first, sounds.second);
    out.Bytes.replace(0, HeaderSize, header.Bytes);
    return out.Bytes;
}

void WriteCharacterFile(const CharacterData& character, const QString& path) {
    const QByteArray bytes = WriteCharacter(character);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CharFileError("the character file cannot be written");
}

}  // namespace parlovox::platform::charfile
