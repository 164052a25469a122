#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace parlovox::platform::charfile {

/// A byte range of a shared buffer. Blobs read from a file share the file's bytes (no copy);
/// each blob keeps the buffer alive, so a blob stays valid after its character is gone.
struct Blob {
    QByteArray Buffer;
    qsizetype Offset = 0;
    qsizetype Size = 0;

    [[nodiscard]] static Blob Of(QByteArray bytes) {
        const qsizetype size = bytes.size();
        return {std::move(bytes), 0, size};
    }
    [[nodiscard]] QByteArrayView View() const {
        return QByteArrayView(Buffer).sliced(Offset, Size);
    }
    [[nodiscard]] bool IsEmpty() const { return Size == 0; }
};

/// A GUID in its stored byte order (Data1..Data3 little-endian, then 8 bytes).
using Guid = std::array<quint8, 16>;

/// A colour of the file's palette or balloon, as 0xAARRGGBB (alpha always 255), the layout
/// of QRgb.
using Rgb = quint32;

/// Flag bits of the character.
enum CharacterFlags : quint32 {
    FlagVoiceDisabled = 0x10,
    FlagVoiceEnabled = 0x20,
    FlagBalloonDisabled = 0x100,
    FlagBalloonEnabled = 0x200,
    FlagBalloonSizeToText = 0x10000,
    FlagBalloonNoAutoHide = 0x20000,
    FlagBalloonNoAutoPace = 0x40000,
    FlagStandardAnimationSet = 0x100000,
};

/// Name and description in one language.
struct LocalizedInfo {
    quint16 LanguageId = 0;
    QString Name;
    QString Description;
    QString Extra;
};

/// The word balloon's look.
struct BalloonInfo {
    quint8 Lines = 2;
    quint8 CharsPerLine = 28;
    Rgb TextColor = 0xFF000000;
    Rgb BackColor = 0xFFFFFFE1;
    Rgb BorderColor = 0xFF000000;
    QString FontName;
    qint32 FontHeight = -13;  ///< negative: character height in pixels
    qint32 FontWeight = 400;
    bool Italic = false;
    quint8 Reserved = 0;
};

/// The speech settings.
struct VoiceInfo {
    Guid Engine{};
    Guid Mode{};
    quint32 Speed = 0;
    quint16 Pitch = 0;
    /// Whether the fields below are stored.
    bool HasExtra = false;
    quint16 LanguageId = 0;
    QString Dialect;
    quint16 Gender = 0;  ///< 0 neutral, 1 female, 2 male
    quint16 Age = 0;
    QString Style;
};

/// The tray icon: two headerless device-independent bitmaps as stored.
struct TrayIcon {
    Blob Mask;
    Blob Color;
};

/// A state and the animations that can play for it.
struct State {
    QString Name;
    QStringList Animations;
};

/// One image of a frame, placed relative to the frame's top-left corner.
struct FrameImage {
    quint32 Image = 0;
    qint16 X = 0;
    qint16 Y = 0;
};

struct Branch {
    quint16 Frame = 0;
    quint16 Probability = 0;  ///< percent
};

/// Mouth shapes of an overlay.
enum MouthShape : quint8 {
    MouthClosed = 0,
    MouthWide1 = 1,
    MouthWide2 = 2,
    MouthWide3 = 3,
    MouthWide4 = 4,
    MouthMedium = 5,
    MouthNarrow = 6,
};
inline constexpr int MouthShapeCount = 7;

/// An image drawn over a frame while the character speaks with that mouth shape.
struct MouthOverlay {
    quint8 Mouth = MouthClosed;
    /// Leave out the frame's first image while this overlay is drawn.
    bool ReplaceTopImage = false;
    quint32 Image = 0;
    qint16 X = 0;
    qint16 Y = 0;
    /// The centre of the mouth in frame coordinates.
    quint16 MouthX = 0;
    quint16 MouthY = 0;
};

inline constexpr quint16 NoSound = 0xFFFF;
inline constexpr qint16 ExitEnds = -1;
inline constexpr qint16 ExitNone = -2;

struct Frame {
    /// Drawn from last to first: the first image ends up on top.
    QList<FrameImage> Images;
    quint16 Sound = NoSound;  ///< an index into the sounds; out of range means none
    quint16 Duration = 10;    ///< hundredths of a second
    /// Where to go while leaving the animation early: a frame, ExitEnds or ExitNone.
    qint16 ExitFrame = ExitNone;
    QList<Branch> Branches;
    QList<MouthOverlay> Mouths;
};

enum class Transition : quint8 {
    ReturnAnimation = 0,  ///< play the return animation afterwards
    ExitBranches = 1,     ///< leave through the frames' exit branches
    None = 2,
};

struct Animation {
    QString Name;        ///< the lookup key, in display case
    QString StoredName;  ///< the record's own copy of the name (upper case in files)
    quint8 TransitionType = quint8(Transition::None);
    QString ReturnAnimation;
    QList<Frame> Frames;
};

/// An 8-bit palette image as stored: rows bottom-up, each padded to 4 bytes, either raw or
/// compressed. Decoded only when drawn (see ImageCodec.h).
struct Image {
    /// Draws nothing (stored as a one-byte record).
    bool Empty = false;
    quint16 Width = 0;
    quint16 Height = 0;
    bool Compressed = false;
    Blob Pixels;
    /// The image's outline as rectangles (a Windows RGNDATA), compressed when
    /// RegionCompressedSize is not 0. Not needed for drawing.
    quint32 RegionCompressedSize = 0;
    quint32 RegionSize = 0;
    Blob Region;

    /// Bytes per stored row.
    [[nodiscard]] qsizetype Stride() const { return (qsizetype(Width) + 3) & ~qsizetype(3); }
};

/// A sound: a complete RIFF/WAVE file as stored.
struct Sound {
    Blob Wave;
};

/// Everything a character file holds.
struct CharacterData {
    quint16 MinorVersion = 1;
    quint16 MajorVersion = 2;
    Guid Id{};
    quint16 Width = 0;
    quint16 Height = 0;
    quint8 TransparentIndex = 0;
    /// CharacterFlags. On writing, the voice and balloon bits follow Voice and Balloon.
    quint32 Flags = 0;
    quint16 AnimationSetMajor = 2;
    quint16 AnimationSetMinor = 0;
    std::optional<VoiceInfo> Voice;
    std::optional<BalloonInfo> Balloon;
    QList<Rgb> Palette;
    std::optional<TrayIcon> Tray;
    QList<State> States;
    QList<LocalizedInfo> Localized;
    QList<Animation> Animations;
    QList<Image> Images;
    QList<Sound> Sounds;

    /// The index of an animation by name, compared without regard to case; -1 when none.
    [[nodiscard]] qsizetype FindAnimation(QStringView name) const;
    /// The state of a name, compared without regard to case; nullptr when none.
    [[nodiscard]] const State* FindState(QStringView name) const;
    /// The names for a language: the same language id, else the same primary language, else
    /// English, else the first entry; nullptr when the file has none.
    [[nodiscard]] const LocalizedInfo* LocalizedFor(quint16 languageId) const;
    /// The character's name for a language (empty when the file has none).
    [[nodiscard]] QString NameFor(quint16 languageId) const;
};

}  // namespace parlovox::platform::charfile
