#include "charserver/charfile/CharFileReader.h"

#include "charserver/charfile/ByteCursor.h"
#include "charserver/charfile/CharFileError.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlovox::platform::charfile {
namespace {

constexpr quint32 Magic = 0xABCDABC3;
constexpr qsizetype HeaderSize = 36;

/// Smallest stored sizes of list items, used to bound counts before anything is allocated.
constexpr qsizetype MinStringSize = 4;
constexpr qsizetype MinFrameSize = 10;
constexpr qsizetype FrameImageSize = 8;
constexpr qsizetype BranchSize = 4;
constexpr qsizetype OverlaySize = 14;
constexpr qsizetype ListEntrySize = 12;  // a locator and a checksum

/// A COLORREF (0x00BBGGRR) as 0xFFRRGGBB.
Rgb FromColorRef(quint32 value) {
    return 0xFF000000u | ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

VoiceInfo ReadVoice(ByteCursor& in) {
    VoiceInfo voice;
    voice.Engine = in.ReadGuid("the voice");
    voice.Mode = in.ReadGuid("the voice");
    voice.Speed = in.U32("the voice");
    voice.Pitch = in.U16("the voice");
    voice.HasExtra = in.U8("the voice") != 0;
    if (voice.HasExtra) {
        voice.LanguageId = in.U16("the voice");
        voice.Dialect = in.String("the voice");
        voice.Gender = in.U16("the voice");
        voice.Age = in.U16("the voice");
        voice.Style = in.String("the voice");
    }
    return voice;
}

BalloonInfo ReadBalloon(ByteCursor& in) {
    BalloonInfo balloon;
    balloon.Lines = in.U8("the balloon");
    balloon.CharsPerLine = in.U8("the balloon");
    balloon.TextColor = FromColorRef(in.U32("the balloon"));
    balloon.BackColor = FromColorRef(in.U32("the balloon"));
    balloon.BorderColor = FromColorRef(in.U32("the balloon"));
    balloon.FontName = in.String("the balloon font");
    balloon.FontHeight = in.I32("the balloon");
    balloon.FontWeight = in.I32("the balloon");
    balloon.Italic = in.U8("the balloon") != 0;
    balloon.Reserved = in.U8("the balloon");
    return balloon;
}

Blob ReadBlob(ByteCursor& in, const QByteArray& file, const char* what) {
    const quint32 size = in.U32(what);
    const qsizetype offset = in.Skip(size, what);
    return {file, offset, qsizetype(size)};
}

void ReadInfo(ByteCursor& in, const QByteArray& file, CharacterData& c) {
    c.MinorVersion = in.U16("the character information");
    c.MajorVersion = in.U16("the character information");
    (void)in.ReadLocator("the character information");  // the names, read in sequence below
    c.Id = in.ReadGuid("the character information");
    c.Width = in.U16("the character information");
    c.Height = in.U16("the character information");
    c.TransparentIndex = in.U8("the character information");
    c.Flags = in.U32("the character information");
    c.AnimationSetMajor = in.U16("the character information");
    c.AnimationSetMinor = in.U16("the character information");
    if (c.Flags & FlagVoiceEnabled) c.Voice = ReadVoice(in);
    if (!(c.Flags & FlagBalloonDisabled)) c.Balloon = ReadBalloon(in);

    const qsizetype colours = in.Count(in.U32("the palette"), 4, "the palette");
    c.Palette.reserve(colours);
    for (qsizetype i = 0; i < colours; ++i)
        c.Palette.append(0xFF000000u | (in.U32("the palette") & 0xFFFFFFu));

    if (in.U8("the tray icon") != 0) {
        TrayIcon tray;
        tray.Mask = ReadBlob(in, file, "the tray icon");
        tray.Color = ReadBlob(in, file, "the tray icon");
        c.Tray = tray;
    }

    const qsizetype states = in.Count(in.U16("the states"), MinStringSize + 2, "the states");
    c.States.reserve(states);
    for (qsizetype i = 0; i < states; ++i) {
        State state;
        state.Name = in.String("a state");
        const qsizetype names = in.Count(in.U16("a state"), MinStringSize, "a state");
        state.Animations.reserve(names);
        for (qsizetype k = 0; k < names; ++k)
            state.Animations.append(in.String("a state"));
        c.States.append(std::move(state));
    }

    const qsizetype languages = in.Count(in.U16("the names"), 2 + 3 * MinStringSize, "the names");
    c.Localized.reserve(languages);
    for (qsizetype i = 0; i < languages; ++i) {
        LocalizedInfo info;
        info.LanguageId = in.U16("the names");
        info.Name = in.String("the names");
        info.Description = in.String("the names");
        info.Extra = in.String("the names");
        c.Localized.append(std::move(info));
    }
}

Frame ReadFrame(ByteCursor& in) {
    Frame frame;
    const qsizetype images = in.Count(in.U16("a frame"), FrameImageSize, "a frame");
    frame.Images.reserve(images);
    for (qsizetype i = 0; i < images; ++i) {
        FrameImage image;
        image.Image = in.U32("a frame");
        image.X = in.I16("a frame");
        image.Y = in.I16("a frame");
        frame.Images.append(image);
    }
    frame.Sound = in.U16("a frame");
    frame.Duration = in.U16("a frame");
    frame.ExitFrame = in.I16("a frame");
    const qsizetype branches = in.Count(in.U8("a frame"), BranchSize, "a frame's branches");
    frame.Branches.reserve(branches);
    for (qsizetype i = 0; i < branches; ++i) {
        Branch branch;
        branch.Frame = in.U16("a frame's branches");
        branch.Probability = in.U16("a frame's branches");
        frame.Branches.append(branch);
    }
    const qsizetype mouths = in.Count(in.U8("a frame"), OverlaySize, "a frame's mouths");
    frame.Mouths.reserve(mouths);
    for (qsizetype i = 0; i < mouths; ++i) {
        MouthOverlay mouth;
        mouth.Mouth = in.U8("a frame's mouths");
        mouth.ReplaceTopImage = in.U8("a frame's mouths") != 0;
        mouth.Image = in.U32("a frame's mouths");
        mouth.X = in.I16("a frame's mouths");
        mouth.Y = in.I16("a frame's mouths");
        mouth.MouthX = in.U16("a frame's mouths");
        mouth.MouthY = in.U16("a frame's mouths");
        frame.Mouths.append(mouth);
    }
    return frame;
}

/// Reads the animation records. A record listed more than once is read once and shared; the
/// bytes read in all are at most the file's size, so that a list whose entries point into each
/// other cannot make the work or the memory grow beyond the file.
void ReadAnimations(const QByteArray& file, Locator list, CharacterData& c) {
    ByteCursor in(file, list, "the animation list");
    const qsizetype count =
        in.Count(in.U32("the animation list"), MinStringSize + 8, "the animation list");
    QHash<quint64, Animation> records;
    qsizetype budget = file.size();
    c.Animations.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = in.String("the animation list");
        const Locator at = in.ReadLocator("the animation list");
        const quint64 key = (quint64(at.Offset) << 32) | at.Size;
        auto found = records.constFind(key);
        if (found == records.cend()) {
            ByteCursor record(file, at, "an animation");
            const qsizetype start = record.Position();
            Animation animation;
            animation.StoredName = record.String("an animation");
            animation.TransitionType = record.U8("an animation");
            animation.ReturnAnimation = record.String("an animation");
            const quint16 frames = record.U16("an animation");
            if (frames == 0) record.Fail("an animation without frames");
            (void)record.Count(frames, MinFrameSize, "an animation's frames");
            animation.Frames.reserve(frames);
            for (quint16 f = 0; f < frames; ++f)
                animation.Frames.append(ReadFrame(record));
            budget -= record.Position() - start;
            if (budget < 0) record.Fail("animation records that overlap");
            found = records.insert(key, std::move(animation));
        }
        Animation animation = *found;  // shares the frames
        animation.Name = name;
        c.Animations.append(std::move(animation));
    }
}

Image ReadImage(const QByteArray& file, Locator at) {
    ByteCursor in(file, at, "an image");
    Image image;
    if (in.U8("an image") == 0) {
        image.Empty = true;  // often stored as this one byte
        return image;
    }
    image.Width = in.U16("an image");
    image.Height = in.U16("an image");
    image.Compressed = in.U8("an image") != 0;
    image.Pixels = ReadBlob(in, file, "an image's pixels");
    // The outline is not needed for drawing: one that does not fit is left out.
    if (in.Remaining() >= 8) {
        const quint32 packed = in.U32("an image's outline");
        const quint32 size = in.U32("an image's outline");
        const quint32 stored = packed != 0 ? packed : size;
        if (stored <= quint64(in.Remaining())) {
            image.RegionCompressedSize = packed;
            image.RegionSize = size;
            image.Region = {file, in.Skip(stored, "an image's outline"), qsizetype(stored)};
        }
    }
    return image;
}

void ReadImages(const QByteArray& file, Locator list, CharacterData& c) {
    ByteCursor in(file, list, "the image list");
    const qsizetype count = in.Count(in.U32("the image list"), ListEntrySize, "the image list");
    c.Images.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const Locator at = in.ReadLocator("the image list");
        (void)in.U32("the image list");  // a checksum of unknown kind
        c.Images.append(ReadImage(file, at));
    }
}

void ReadSounds(const QByteArray& file, Locator list, CharacterData& c) {
    ByteCursor in(file, list, "the sound list");
    const qsizetype count = in.Count(in.U32("the sound list"), ListEntrySize, "the sound list");
    c.Sounds.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const Locator at = in.ReadLocator("the sound list");
        (void)in.U32("the sound list");
        (void)ByteCursor(file, at, "a sound");  // checks that it lies inside the file
        c.Sounds.append(Sound{Blob{file, qsizetype(at.Offset), qsizetype(at.Size)}});
    }
}

/// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { ::close(m_fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

private:
    int m_fd;
};

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

/// What a file that is not a regular file is, in words.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

}  // namespace

CharacterData ReadCharacter(const QByteArray& file) {
    static constexpr char CompoundFile[] = {'\xD0', '\xCF', '\x11', '\xE0'};
    if (file.startsWith(QByteArrayView(CompoundFile, 4))) {
        throw CharFileError(
            "the character file has the old compound-file format, which is not supported");
    }
    ByteCursor header(file);
    if (file.size() < HeaderSize || header.U32("the header") != Magic)
        throw CharFileError("the file is not a character file");
    const Locator info = header.ReadLocator("the header");
    const Locator animations = header.ReadLocator("the header");
    const Locator images = header.ReadLocator("the header");
    const Locator sounds = header.ReadLocator("the header");

    CharacterData c;
    ByteCursor infoBlock(file, info, "the character information");
    ReadInfo(infoBlock, file, c);
    ReadImages(file, images, c);
    ReadSounds(file, sounds, c);
    ReadAnimations(file, animations, c);
    return c;
}

CharacterData ReadCharacterFile(const QString& path) {
    // Opened without waiting (a pipe with no writer would otherwise block the open), then
    // judged by what was opened, not by the name, which may change in between. Only a regular
    // file of a bounded size is read: a pipe or a device could be endless.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw CharFileError("the character file cannot be opened: " + SystemReason(errno));
    const FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw CharFileError("the character file cannot be opened: " + SystemReason(errno));
    if (!S_ISREG(info.st_mode)) {
        throw CharFileError("the character file is not a regular file but " +
                            std::string(KindOf(info.st_mode)));
    }
    if (info.st_size > MaxFileSize) {
        throw CharFileError("the character file is too large (" + std::to_string(info.st_size) +
                            " bytes; at most " + std::to_string(MaxFileSize) + " are read)");
    }
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw CharFileError("the character file cannot be read: " + SystemReason(errno));
        if (got == 0) throw CharFileError("the character file became shorter while it was read");
        done += got;
    }
    return ReadCharacter(bytes);
}

}  // namespace parlovox::platform::charfile
