#pragma once

#include <QtGlobal>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace parlovox::audio::test {

/// A sine tone, the same on every channel, interleaved.
inline std::vector<qint16> Tone(int rate, int channels, double hz, qint64 frames,
                                double amplitude = 12000) {
    std::vector<qint16> samples;
    samples.reserve(std::size_t(frames * channels));
    for (qint64 f = 0; f < frames; ++f) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * hz * double(f) / rate);
        for (int c = 0; c < channels; ++c)
            samples.push_back(qint16(std::lround(value)));
    }
    return samples;
}

/// The same value in every sample.
inline std::vector<qint16> Constant(qint16 value, qint64 frames, int channels) {
    return std::vector<qint16>(std::size_t(frames * channels), value);
}

/// The samples of one channel.
inline std::vector<qint16> Channel(std::span<const qint16> samples, int channels, int channel) {
    std::vector<qint16> one;
    for (std::size_t i = std::size_t(channel); i < samples.size(); i += std::size_t(channels))
        one.push_back(samples[i]);
    return one;
}

/// How often the signal changes sign, ignoring the small values around zero.
inline int ZeroCrossings(std::span<const qint16> mono, int threshold = 200) {
    int crossings = 0;
    int sign = 0;
    for (const qint16 s : mono) {
        const int now = s > threshold ? 1 : s < -threshold ? -1 : 0;
        if (now != 0 && sign != 0 && now != sign) ++crossings;
        if (now != 0) sign = now;
    }
    return crossings;
}

/// The number of frames up to and including the last one that is not silent.
inline qint64 SoundingFrames(std::span<const qint16> samples, int channels, int threshold = 200) {
    for (std::size_t i = samples.size(); i > 0; --i)
        if (std::abs(samples[i - 1]) > threshold)
            return qint64((i - 1) / std::size_t(channels)) + 1;
    return 0;
}

}  // namespace parlovox::audio::test
