// WAV decoding from memory: the encodings character files use decode to the right format and
// length, damaged input fails with PlatformError and never crashes, and every sound of the
// default scheme decodes.

#include "charserver/audio/ToneTools.h"
#include "charserver/audio/WavDecoder.h"
#include "charserver/charfile/CharFileReader.h"
#include "charserver/charfile/CharFileWriter.h"
#include "platform/PlatformError.h"
#include "support/TinyCharacter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sndfile.h>

#include <gtest/gtest.h>

namespace parlovox::audio {
namespace {

/// A tone written by libsndfile in the given WAV encoding, as the bytes of the file.
QByteArray WriteWav(int format, int rate, int channels, qint64 frames) {
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("t.wav")));
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(path.constData(), SFM_WRITE, &info);
    if (file == nullptr) return {};
    const std::vector<qint16> tone = test::Tone(rate, channels, 440, frames);
    const sf_count_t written = sf_writef_short(file, tone.data(), frames);
    sf_close(file);
    if (written != frames) return {};
    QFile in(QString::fromUtf8(path));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

qsizetype DataChunkAt(const QByteArray& wav) {
    return wav.indexOf("data", 12);
}

void PutLe32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

struct EncodingCase {
    const char* Name;
    int Format;
    int Rate;
    int Channels;
};

class WavEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(WavEncodings, DecodeToTheirRateChannelsLengthAndTone) {
    const EncodingCase& c = GetParam();
    const qint64 frames = c.Rate / 2;
    const QByteArray bytes = WriteWav(c.Format, c.Rate, c.Channels, frames);
    ASSERT_FALSE(bytes.isEmpty()) << "libsndfile could not write the test file";
    const DecodedSound sound = DecodeWav(bytes);
    EXPECT_EQ(sound.SampleRate, c.Rate);
    EXPECT_EQ(sound.Channels, c.Channels);
    // ADPCM files pad their last block, and libsndfile plays the padding.
    EXPECT_GE(sound.Frames(), frames);
    EXPECT_LE(sound.Frames(), frames + 2048);
    const auto written = std::span(sound.Samples).first(std::size_t(frames * c.Channels));
    for (int channel = 0; channel < c.Channels; ++channel) {
        const auto one = test::Channel(written, c.Channels, channel);
        EXPECT_NEAR(test::ZeroCrossings(one), 440, 4) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavEncodings,
    ::testing::Values(EncodingCase{"Pcm8Mono", SF_FORMAT_PCM_U8, 11025, 1},
                      EncodingCase{"Pcm16Stereo", SF_FORMAT_PCM_16, 22050, 2},
                      EncodingCase{"Pcm16Mono48000", SF_FORMAT_PCM_16, 48000, 1},
                      EncodingCase{"ImaAdpcmMono", SF_FORMAT_IMA_ADPCM, 22050, 1},
                      EncodingCase{"ImaAdpcmStereo", SF_FORMAT_IMA_ADPCM, 11025, 2},
                      EncodingCase{"MsAdpcmMono", SF_FORMAT_MS_ADPCM, 8000, 1},
                      EncodingCase{"MsAdpcmStereo", SF_FORMAT_MS_ADPCM, 22050, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WavDecoder, Pcm16DecodesToTheSamplesWritten) {
    const QByteArray bytes = WriteWav(SF_FORMAT_PCM_16, 22050, 1, 1000);
    EXPECT_EQ(DecodeWav(bytes).Samples, test::Tone(22050, 1, 440, 1000));
}

QByteArray Damaged(const char* what) {
    const QByteArray good = WriteWav(SF_FORMAT_PCM_16, 22050, 1, 4000);
    const QByteArray adpcm = WriteWav(SF_FORMAT_IMA_ADPCM, 22050, 1, 4000);
    const std::string kind = what;
    if (kind == "empty") return {};
    if (kind == "truncated header") return good.left(30);
    if (kind == "header without data chunk") return good.left(DataChunkAt(good));
    if (kind == "truncated data") return good.left(good.size() - 100);
    if (kind == "truncated adpcm data") return adpcm.left(adpcm.size() - 300);
    if (kind == "huge declared data size") {
        QByteArray bytes = good;
        PutLe32(bytes, DataChunkAt(bytes) + 4, 0x7ffffff0u);
        return bytes;
    }
    if (kind == "huge declared format size") {
        QByteArray bytes = good;
        PutLe32(bytes, 16, 0xfffffff0u);
        return bytes;
    }
    if (kind == "six channels") return WriteWav(SF_FORMAT_PCM_16, 22050, 6, 100);
    if (kind == "96 kHz") return WriteWav(SF_FORMAT_PCM_16, 96000, 1, 100);
    if (kind == "random bytes") {
        QByteArray bytes(5000, '\0');
        QRandomGenerator random(7);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        return bytes;
    }
    if (kind == "riff header then random bytes") {
        QByteArray bytes = Damaged("random bytes");
        bytes.replace(0, 12, "RIFF\x88\x13\0\0WAVE");
        return bytes;
    }
    return good;
}

class WavDamaged : public ::testing::TestWithParam<const char*> {};

TEST_P(WavDamaged, ThrowsPlatformError) {
    const QByteArray bytes = Damaged(GetParam());
    EXPECT_THROW((void)DecodeWav(bytes), platform::PlatformError);
}

INSTANTIATE_TEST_SUITE_P(Cases, WavDamaged,
                         ::testing::Values("empty", "truncated header", "header without data chunk",
                                           "truncated data", "truncated adpcm data",
                                           "huge declared data size", "huge declared format size",
                                           "six channels", "96 kHz", "random bytes",
                                           "riff header then random bytes"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(WavDecoder, FlippedBytesEitherDecodeOrThrowButNeverCrash) {
    QRandomGenerator random(11);
    for (const int format :
         {SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_IMA_ADPCM, SF_FORMAT_MS_ADPCM}) {
        const QByteArray good = WriteWav(format, 22050, 1, 3000);
        for (int round = 0; round < 150; ++round) {
            QByteArray bytes = good;
            // Mostly the header, where a wrong value misleads the decoder most.
            for (int flips = 0; flips < 4; ++flips) {
                const qsizetype at = random.bounded(2) == 0 ? random.bounded(qsizetype(80))
                                                            : random.bounded(bytes.size());
                bytes[at] = char(random.bounded(256));
            }
            try {
                const DecodedSound sound = DecodeWav(bytes);
                EXPECT_LE(sound.Samples.size(), std::size_t(2 * bytes.size() + 4096));
            } catch (const platform::PlatformError&) {
            }
        }
    }
}

TEST(WavDecoder, FilesAreReadWithASizeCap) {
    QTemporaryDir folder;
    const QString wav = folder.filePath(QStringLiteral("sound.wav"));
    const QString big = folder.filePath(QStringLiteral("big.wav"));
    {
        QFile out(wav);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(WriteWav(SF_FORMAT_PCM_16, 22050, 1, 2205));
        QFile large(big);
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        large.write(WriteWav(SF_FORMAT_PCM_16, 22050, 1, 2205));
        ASSERT_TRUE(large.resize(kMostWavFileBytes + 1));
    }
    EXPECT_EQ(DecodeWavFile(wav).Frames(), 2205);
    EXPECT_THROW((void)DecodeWavFile(big), platform::PlatformError);
    EXPECT_THROW((void)DecodeWavFile(folder.filePath(QStringLiteral("missing.wav"))),
                 platform::PlatformError);
    EXPECT_THROW((void)DecodeWavFile(folder.path()), platform::PlatformError) << "a folder";
}

// Character files carry their sounds as whole WAV files, most often IMA ADPCM: read back out of
// a character file, they decode like any other.
TEST(WavDecoder, SoundsEmbeddedInACharacterFileDecode) {
    platform::charfile::CharacterData character =
        parlovox::test::TinyCharacter(QStringLiteral("Sounding"));
    character.Sounds = {
        {platform::charfile::Blob::Of(WriteWav(SF_FORMAT_IMA_ADPCM, 22050, 1, 4410))},
        {platform::charfile::Blob::Of(WriteWav(SF_FORMAT_PCM_U8, 11025, 1, 1102))}};
    const platform::charfile::CharacterData stored =
        platform::charfile::ReadCharacter(platform::charfile::WriteCharacter(character));
    ASSERT_EQ(stored.Sounds.size(), 2);
    const DecodedSound adpcm = DecodeWav(stored.Sounds[0].Wave.View().toByteArray());
    EXPECT_EQ(adpcm.SampleRate, 22050);
    EXPECT_GE(adpcm.Frames(), 4410);
    const DecodedSound pcm8 = DecodeWav(stored.Sounds[1].Wave.View().toByteArray());
    EXPECT_EQ(pcm8.SampleRate, 11025);
    EXPECT_EQ(pcm8.Frames(), 1102);
}

TEST(WavDecoder, EverySoundOfTheDefaultSchemeDecodes) {
    const QDir scheme(QStringLiteral(PARLOVOX_PROGRAM_FOLDER "/sounds/default"));
    const QStringList sounds = scheme.entryList({QStringLiteral("*.wav")}, QDir::Files);
    ASSERT_FALSE(sounds.isEmpty()) << "no sounds in " << qPrintable(scheme.path());
    for (const QString& name : sounds) {
        SCOPED_TRACE(name.toStdString());
        const DecodedSound sound = DecodeWavFile(scheme.filePath(name));
        EXPECT_EQ(sound.SampleRate, 22050);
        EXPECT_EQ(sound.Channels, 1);
        EXPECT_GT(sound.Frames(), 22050 / 10);
    }
}

}  // namespace
}  // namespace parlovox::audio
