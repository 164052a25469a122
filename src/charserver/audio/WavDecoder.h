#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace parlovox::audio {

/// A whole sound as 16-bit interleaved PCM.
struct DecodedSound {
    int SampleRate = 0;
    int Channels = 0;
    std::vector<qint16> Samples;

    [[nodiscard]] qint64 Frames() const {
        return Channels > 0 ? qint64(Samples.size()) / Channels : 0;
    }
};

/// The largest sound file `DecodeWavFile` reads.
inline constexpr qint64 kMostWavFileBytes = 16 * 1024 * 1024;

/// Decodes a WAV file held in memory (PCM 8/16-bit, IMA ADPCM, MS ADPCM and whatever else
/// libsndfile reads in a WAV container) to 16-bit PCM. Mono or stereo, 8000..48000 Hz: what
/// the mixer plays. A missing, truncated or broken file, or any other format, throws
/// platform::PlatformError.
[[nodiscard]] DecodedSound DecodeWav(const QByteArray& bytes);

/// Reads and decodes a WAV file of at most kMostWavFileBytes; throws platform::PlatformError.
[[nodiscard]] DecodedSound DecodeWavFile(const QString& path);

}  // namespace parlovox::audio
