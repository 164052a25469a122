#pragma once

#include <QtGlobal>

namespace parlovox::audio {

/// Interleaved 16-bit signed PCM: the only sample format the mixer and the outputs know.
struct PcmFormat {
    int SampleRate = 48000;
    int Channels = 2;

    [[nodiscard]] qint64 BytesPerFrame() const { return qint64(Channels) * 2; }
    /// The length of a number of frames in microseconds (rounded down).
    [[nodiscard]] qint64 FramesToUs(qint64 frames) const {
        return SampleRate > 0 ? frames * 1'000'000 / SampleRate : 0;
    }
    /// The number of whole frames in a length of microseconds.
    [[nodiscard]] qint64 UsToFrames(qint64 us) const { return us * SampleRate / 1'000'000; }

    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

/// The rates and channel counts a stream may have: 8000..48000 Hz, mono or stereo.
[[nodiscard]] inline bool IsSupportedSource(const PcmFormat& format) {
    return format.SampleRate >= 8000 && format.SampleRate <= 48000 &&
           (format.Channels == 1 || format.Channels == 2);
}

}  // namespace parlovox::audio
