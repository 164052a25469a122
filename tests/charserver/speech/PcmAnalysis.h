#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

namespace parlovox::test {

/// A stretch of audio, in samples.
struct Segment {
    qint64 Begin = 0;
    qint64 End = 0;
};

/// The stretches of speech: 10 ms frames whose peak passes a threshold, joined across gaps
/// shorter than minGap samples.
inline std::vector<Segment> SpeechSegments(std::span<const qint16> pcm, int sampleRate,
                                           qint64 minGap) {
    const qint64 frame = sampleRate / 100;
    std::vector<Segment> segments;
    for (qint64 start = 0; start + frame <= static_cast<qint64>(pcm.size()); start += frame) {
        int peak = 0;
        for (qint64 i = start; i < start + frame; ++i)
            peak = std::max(peak, std::abs(int{pcm[static_cast<size_t>(i)]}));
        if (peak < 500) continue;
        if (!segments.empty() && start - segments.back().End < minGap)
            segments.back().End = start + frame;
        else
            segments.push_back({start, start + frame});
    }
    return segments;
}

/// The median fundamental frequency of the voiced 40 ms frames, by autocorrelation between
/// 60 and 500 Hz; 0 when nothing is voiced.
inline double MedianPitchHz(std::span<const qint16> pcm, int sampleRate) {
    const size_t frame = static_cast<size_t>(sampleRate) / 25;
    const size_t minLag = static_cast<size_t>(sampleRate) / 500;
    const size_t maxLag = static_cast<size_t>(sampleRate) / 60;
    std::vector<double> pitches;
    for (size_t start = 0; start + frame + maxLag <= pcm.size(); start += frame / 2) {
        double energy = 0;
        for (size_t i = 0; i < frame; ++i)
            energy += static_cast<double>(pcm[start + i]) * pcm[start + i];
        if (energy / static_cast<double>(frame) < 1000.0 * 1000.0) continue;
        double best = 0;
        size_t bestLag = 0;
        for (size_t lag = minLag; lag <= maxLag; ++lag) {
            double sum = 0;
            double shifted = 0;
            for (size_t i = 0; i < frame; ++i) {
                sum += static_cast<double>(pcm[start + i]) * pcm[start + i + lag];
                shifted += static_cast<double>(pcm[start + i + lag]) * pcm[start + i + lag];
            }
            const double normalised = sum / std::sqrt(energy * shifted + 1.0);
            if (normalised > best) {
                best = normalised;
                bestLag = lag;
            }
        }
        if (best > 0.6) pitches.push_back(double(sampleRate) / static_cast<double>(bestLag));
    }
    if (pitches.empty()) return 0;
    std::ranges::nth_element(pitches, pitches.begin() + static_cast<long>(pitches.size() / 2));
    return pitches[pitches.size() / 2];
}

}  // namespace parlovox::test
