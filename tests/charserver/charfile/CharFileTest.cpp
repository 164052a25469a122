#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/CharFileReader.h"
#include "charserver/charfile/CharFileWriter.h"
#include "charserver/charfile/FrameComposer.h"
#include "support/TempFolder.h"
#include "support/TinyCharacter.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace parlovox::platform::charfile {
namespace {

using namespace Qt::StringLiterals;

constexpr QRgb None = 0;
constexpr QRgb R = 0xFFFF0000;
constexpr QRgb G = 0xFF00FF00;
constexpr QRgb B = 0xFF0000FF;

/// The pixels of a composed frame, row by row.
std::vector<std::vector<QRgb>> Pixels(const QImage& image) {
    std::vector<std::vector<QRgb>> rows;
    for (int y = 0; y < image.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < image.width(); ++x)
            rows.back().push_back(image.pixel(x, y));
    }
    return rows;
}

using Rows = std::vector<std::vector<QRgb>>;

class CharFileRoundTrip : public ::testing::TestWithParam<bool> {
protected:
    CharacterData written = test::TinyCharacter(u"Tiny"_s, GetParam());
    QByteArray bytes = WriteCharacter(written);
    CharacterData read = ReadCharacter(bytes);
};

TEST_P(CharFileRoundTrip, KeepsEverySetting) {
    EXPECT_EQ(read.MajorVersion, 2);
    EXPECT_EQ(read.MinorVersion, 1);
    EXPECT_EQ(read.Id, written.Id);
    EXPECT_EQ(read.Width, 4);
    EXPECT_EQ(read.Height, 3);
    EXPECT_EQ(read.TransparentIndex, 0);
    EXPECT_EQ(read.Flags, FlagStandardAnimationSet | FlagVoiceEnabled | FlagBalloonEnabled);
    EXPECT_EQ(read.Palette, written.Palette);
    ASSERT_TRUE(read.Voice);
    EXPECT_EQ(read.Voice->Speed, 160u);
    EXPECT_EQ(read.Voice->Pitch, 120);
    EXPECT_EQ(read.Voice->LanguageId, 0x0409);
    EXPECT_EQ(read.Voice->Gender, 1);
    EXPECT_EQ(read.Voice->Age, 30);
    EXPECT_EQ(read.Voice->Style, u"Cheerful"_s);
    EXPECT_TRUE(read.Voice->Dialect.isEmpty());
    ASSERT_TRUE(read.Balloon);
    EXPECT_EQ(read.Balloon->Lines, 3);
    EXPECT_EQ(read.Balloon->CharsPerLine, 24);
    EXPECT_EQ(read.Balloon->TextColor, 0xFF102030u);
    EXPECT_EQ(read.Balloon->BackColor, 0xFFFFFFE1u);
    EXPECT_EQ(read.Balloon->BorderColor, 0xFF405060u);
    EXPECT_EQ(read.Balloon->FontName, u"DejaVu Sans"_s);
    EXPECT_EQ(read.Balloon->FontHeight, -12);
    EXPECT_EQ(read.Balloon->FontWeight, 700);
    EXPECT_TRUE(read.Balloon->Italic);
    EXPECT_FALSE(read.Tray);
    ASSERT_EQ(read.States.size(), 2);
    EXPECT_EQ(read.FindState(u"idlingLevel1")->Animations, QStringList({u"RESTPOSE"_s, u"WAVE"_s}));
    ASSERT_EQ(read.Localized.size(), 2);
    EXPECT_EQ(read.Localized[1].Name, u"Winzig"_s);
    EXPECT_EQ(read.Localized[0].Description, u"A tiny test character"_s);
    ASSERT_EQ(read.Sounds.size(), 1);
    EXPECT_EQ(read.Sounds[0].Wave.View(), QByteArrayView("RIFF\x04\0\0\0WAVE", 12));
    ASSERT_EQ(read.Images.size(), written.Images.size());
    EXPECT_TRUE(read.Images[3].Empty);
}

TEST_P(CharFileRoundTrip, KeepsAnimationsFramesBranchesAndMouths) {
    ASSERT_EQ(read.Animations.size(), 2);
    EXPECT_EQ(read.FindAnimation(u"WAVE"_s), 1);
    EXPECT_EQ(read.FindAnimation(u"restpose"_s), 0);
    EXPECT_EQ(read.FindAnimation(u"Missing"_s), -1);
    const Animation& wave = read.Animations[1];
    EXPECT_EQ(wave.Name, u"Wave"_s);
    EXPECT_EQ(wave.StoredName, u"WAVE"_s);
    EXPECT_EQ(wave.TransitionType, quint8(Transition::ReturnAnimation));
    EXPECT_EQ(wave.ReturnAnimation, u"RestPose"_s);
    ASSERT_EQ(wave.Frames.size(), 3);
    EXPECT_EQ(wave.Frames[0].Sound, 0);
    EXPECT_EQ(wave.Frames[0].Duration, 5);
    EXPECT_EQ(wave.Frames[0].Images[0].X, -1);
    EXPECT_EQ(wave.Frames[0].Images[0].Y, -1);
    EXPECT_EQ(wave.Frames[1].Duration, 0);
    EXPECT_EQ(wave.Frames[1].ExitFrame, 2);
    ASSERT_EQ(wave.Frames[1].Branches.size(), 2);
    EXPECT_EQ(wave.Frames[1].Branches[1].Frame, 2);
    EXPECT_EQ(wave.Frames[1].Branches[1].Probability, 35);
    EXPECT_EQ(wave.Frames[2].ExitFrame, ExitEnds);
    EXPECT_EQ(wave.Frames[2].Sound, NoSound);
    const Frame& rest = read.Animations[0].Frames[0];
    ASSERT_EQ(rest.Mouths.size(), MouthShapeCount);
    EXPECT_EQ(rest.Mouths[4].Mouth, MouthWide4);
    EXPECT_TRUE(rest.Mouths[4].ReplaceTopImage);
    EXPECT_FALSE(rest.Mouths[3].ReplaceTopImage);
    EXPECT_EQ(rest.Mouths[6].Image, 10u);
    EXPECT_EQ(rest.Mouths[6].MouthX, 2);
}

TEST_P(CharFileRoundTrip, ComposesFramesPixelByPixel) {
    // The red bar (first image) lies on top of the blue body; row 0 stays clear.
    EXPECT_EQ(Pixels(ComposeFrame(read, 0, 0)),
              (Rows{{None, None, None, None}, {R, R, R, B}, {B, None, None, B}}));
    // Mouth 1 puts a green pixel at (2, 0).
    EXPECT_EQ(Pixels(ComposeFrame(read, 0, 0, MouthWide1)),
              (Rows{{None, None, G, None}, {R, R, R, B}, {B, None, None, B}}));
    // Mouth 4 leaves out the first image (the bar) and draws red at (2, 0).
    EXPECT_EQ(Pixels(ComposeFrame(read, 0, 0, MouthWide4)),
              (Rows{{None, None, R, None}, {B, B, B, B}, {B, None, None, B}}));
    // A shape the frame has no overlay for draws no mouth.
    EXPECT_EQ(ComposeFrame(read, 1, 0, MouthWide1), ComposeFrame(read, 1, 0));
    // Clipped at the top-left, an empty image, the body below.
    EXPECT_EQ(Pixels(ComposeFrame(read, 1, 0)),
              (Rows{{None, None, None, None}, {B, B, B, B}, {B, None, None, B}}));
    // A missing image index draws nothing; the dot sits in the bottom-right corner.
    EXPECT_EQ(Pixels(ComposeFrame(read, 1, 1)),
              (Rows{{None, None, None, None}, {None, None, None, None}, {None, None, None, G}}));
    // A frame without images is clear.
    EXPECT_EQ(ComposeFrame(read, 1, 2).size(), QSize(4, 3));
    EXPECT_EQ(Pixels(ComposeFrame(read, 1, 2))[1][1], None);
    EXPECT_THROW((void)ComposeFrame(read, 2, 0), CharFileError);
    EXPECT_THROW((void)ComposeFrame(read, 1, 3), CharFileError);
}

TEST_P(CharFileRoundTrip, WritingWhatWasReadGivesTheSameFile) {
    EXPECT_EQ(WriteCharacter(read), bytes);
}

INSTANTIATE_TEST_SUITE_P(RawAndCompressed, CharFileRoundTrip, ::testing::Bool());

TEST(CharFileWriter, ComputesAMissingOutlineAndSetsTheVoiceAndBalloonBits) {
    CharacterData c = test::TinyCharacter();
    c.Voice.reset();
    c.Balloon.reset();
    c.Flags |= FlagVoiceEnabled;  // contradicted by the missing voice: cleared
    c.Images[0].Region = {};
    c.Images[0].RegionCompressedSize = 0;
    c.Images[0].RegionSize = 0;
    const CharacterData read = ReadCharacter(WriteCharacter(c));
    EXPECT_EQ(read.Flags, FlagStandardAnimationSet | FlagVoiceDisabled | FlagBalloonDisabled);
    EXPECT_FALSE(read.Voice);
    EXPECT_FALSE(read.Balloon);
    // "3333" over "3003": three runs, bound (0,0)-(4,2).
    EXPECT_EQ(read.Images[0].RegionCompressedSize, 0u);
    EXPECT_EQ(read.Images[0].RegionSize, 32u + 3 * 16);
    EXPECT_EQ(qFromLittleEndian<qint32>(read.Images[0].Region.View().data() + 8), 3);
}

TEST(CharFileWriter, RefusesModelsTheFormatCannotHold) {
    CharacterData noFrames = test::TinyCharacter();
    noFrames.Animations[0].Frames.clear();
    EXPECT_THROW((void)WriteCharacter(noFrames), CharFileError);
    CharacterData manyBranches = test::TinyCharacter();
    manyBranches.Animations[1].Frames[1].Branches.resize(256);
    EXPECT_THROW((void)WriteCharacter(manyBranches), CharFileError);
}

TEST(CharacterData, NamesFollowTheLanguageLookupOrder) {
    CharacterData c;
    c.Localized = {{0x0401, u"Arabic"_s, {}, {}},
                   {0x0009, u"English"_s, {}, {}},
                   {0x0407, u"German"_s, {}, {}}};
    EXPECT_EQ(c.NameFor(0x0407), u"German"_s);
    EXPECT_EQ(c.NameFor(0x0807), u"German"_s);   // Swiss German: the same primary language
    EXPECT_EQ(c.NameFor(0x0409), u"English"_s);  // primary-only English entry
    EXPECT_EQ(c.NameFor(0x040C), u"English"_s);  // French: none, so English
    c.Localized.removeAt(1);
    EXPECT_EQ(c.NameFor(0x040C), u"Arabic"_s);  // no English: the first entry
    c.Localized.clear();
    EXPECT_TRUE(c.NameFor(0x0409).isEmpty());
}

// --- damaged files ---

QByteArray TinyFile() {
    return WriteCharacter(test::TinyCharacter());
}

/// Reads and draws every frame with every mouth; damage may only ever show as CharFileError.
void ReadAndDrawAll(const QByteArray& bytes) {
    try {
        const CharacterData c = ReadCharacter(bytes);
        for (qsizetype a = 0; a < c.Animations.size(); ++a) {
            for (qsizetype f = 0; f < c.Animations[a].Frames.size(); ++f) {
                for (int mouth = NoMouth; mouth < MouthShapeCount; ++mouth)
                    (void)ComposeFrame(c, a, f, mouth);
            }
        }
    } catch (const CharFileError&) {
    }
}

TEST(CharFileReader, RefusesWhatIsNotACharacterFile) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"empty", QByteArray(), "not a character file"},
        {"text", QByteArray("hello, this is a text file and not a character at all"),
         "not a character file"},
        {"old compound file", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0'),
         "not supported"},
        {"header only", TinyFile().first(36), "lies outside the file"},
    };
    for (const auto& c : cases) {
        try {
            (void)ReadCharacter(c.bytes);
            ADD_FAILURE() << c.name << " was read";
        } catch (const CharFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST(CharFileReader, EveryTruncationIsAnError) {
    const QByteArray bytes = TinyFile();
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_THROW((void)ReadCharacter(bytes.first(size)), CharFileError) << size;
}

TEST(CharFileReader, LargeCountsAndOffsetsAnywhereAreCaught) {
    // Every 2- and 4-byte field in turn set to its largest values: each is a count, an
    // offset, a size or data, and none may crash, hang or take memory beyond the file.
    const QByteArray bytes = TinyFile();
    for (qsizetype at = 0; at + 4 <= bytes.size(); ++at) {
        for (const quint32 value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x0000FFFFu}) {
            QByteArray damaged = bytes;
            qToLittleEndian(value, damaged.data() + at);
            ReadAndDrawAll(damaged);
        }
    }
}

TEST(CharFileReader, FlippedBytesAreCaught) {
    const QByteArray bytes = TinyFile();
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        for (const char mask : {'\x01', '\x80', '\xFF'}) {
            QByteArray damaged = bytes;
            damaged[at] = char(damaged[at] ^ mask);
            ReadAndDrawAll(damaged);
        }
    }
}

TEST(CharFileReader, AnAnimationWithoutFramesIsDamage) {
    CharacterData c = test::TinyCharacter();
    QByteArray bytes = WriteCharacter(c);
    // The first record starts right after the header: name "RESTPOSE" (4 + 16 + 2 bytes),
    // the transition (1), an empty return name (4), then the frame count.
    const qsizetype frameCount = 36 + 22 + 1 + 4;
    ASSERT_EQ(qFromLittleEndian<quint16>(bytes.constData() + frameCount), 1);
    qToLittleEndian<quint16>(0, bytes.data() + frameCount);
    EXPECT_THROW((void)ReadCharacter(bytes), CharFileError);
}

TEST(CharFileReader, ARecordListedManyTimesIsReadOnce) {
    // A new animation list of 5000 entries that all name the first record.
    QByteArray bytes = TinyFile();
    const quint32 listOffset = qFromLittleEndian<quint32>(bytes.constData() + 0x0C);
    const qsizetype nameLength = 4 + 2 * 8 + 2;  // "RestPose"
    const QByteArray firstEntry = bytes.mid(listOffset + 4, nameLength + 8);
    QByteArray list(4, '\0');
    qToLittleEndian<quint32>(5000, list.data());
    for (int i = 0; i < 5000; ++i)
        list += firstEntry;
    const quint32 newOffset = quint32(bytes.size());
    bytes += list;
    qToLittleEndian<quint32>(newOffset, bytes.data() + 0x0C);
    qToLittleEndian<quint32>(quint32(list.size()), bytes.data() + 0x10);
    const CharacterData c = ReadCharacter(bytes);
    ASSERT_EQ(c.Animations.size(), 5000);
    // Shared, not copied.
    EXPECT_EQ(c.Animations[0].Frames.constData(), c.Animations[4999].Frames.constData());
}

TEST(CharFileReader, DamagedImageDataShowsWhenTheFrameIsDrawn) {
    CharacterData c = test::TinyCharacter();
    QByteArray stream = c.Images[0].Pixels.View().toByteArray();
    stream[0] = '\x01';
    c.Images[0].Pixels = Blob::Of(stream);
    const CharacterData read = ReadCharacter(WriteCharacter(c));  // images are not decoded yet
    EXPECT_THROW((void)ComposeFrame(read, 0, 0), CharFileError);
}

TEST(CharFileReader, ReadsFilesAndRefusesWhatIsNoFile) {
    test::TempFolder folder;
    WriteCharacterFile(test::TinyCharacter(u"Ondisk"_s), folder.Path(u"a.acs"_s));
    EXPECT_EQ(ReadCharacterFile(folder.Path(u"a.acs"_s)).NameFor(0x0409), u"Ondisk"_s);
    EXPECT_THROW((void)ReadCharacterFile(folder.Path(u"missing.acs"_s)), CharFileError);
    EXPECT_THROW((void)ReadCharacterFile(folder.Path()), CharFileError);  // a folder
}

TEST(CharFileReader, DamagedFilesOnDiskFailAtOnceSayingWhy) {
    // Each of these lies in the character folder under a character's name. None may block
    // (a pipe with no writer, an endless device) or be read whole (a huge sparse file); each
    // fails with its own reason.
    test::TempFolder folder;
    const QByteArray good = TinyFile();
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const struct {
        const char* name;
        std::function<bool(const QString& path)> make;
        const char* reason;
    } cases[] = {
        {"truncated", [&](const QString& p) { return write(p, good.first(good.size() / 2)); },
         "lies outside the file"},
        {"bit-flipped",
         [&](const QString& p) {
             QByteArray flipped = good;
             flipped[2] = char(flipped[2] ^ 0x10);  // in the format's mark
             return write(p, flipped);
         },
         "not a character file"},
        {"pipe without a writer",
         [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "not a regular file but a pipe"},
        {"link to an endless device",
         [](const QString& p) { return QFile::link(u"/dev/zero"_s, p); }, "but a device"},
        {"folder", [](const QString& p) { return QDir().mkdir(p); }, "but a folder"},
        {"2 GB sparse file",
         [&](const QString& p) {
             QFile file(p);
             return write(p, good) && file.resize(qint64(2) * 1024 * 1024 * 1024);
         },
         "too large"},
        {"missing", [](const QString&) { return true; }, "cannot be opened"},
    };
    for (const auto& c : cases) {
        const QString path = folder.Path(QString::fromUtf8(c.name) + u".acs"_s);
        ASSERT_TRUE(c.make(path)) << c.name;
        try {
            (void)ReadCharacterFile(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const CharFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST(CharFileReader, AFileJustUnderTheSizeLimitIsStillRead) {
    // A real character padded at its end: the limit refuses only what is larger.
    test::TempFolder folder;
    const QString path = folder.Path(u"big.acs"_s);
    WriteCharacterFile(test::TinyCharacter(u"Big"_s), path);
    QFile file(path);
    ASSERT_TRUE(file.resize(MaxFileSize));
    EXPECT_EQ(ReadCharacterFile(path).NameFor(0x0409), u"Big"_s);
    ASSERT_TRUE(file.resize(MaxFileSize + 1));
    EXPECT_THROW((void)ReadCharacterFile(path), CharFileError);
}

}  // namespace
}  // namespace parlovox::platform::charfile
