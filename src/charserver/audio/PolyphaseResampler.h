#pragma once

#include <QtGlobal>

#include <memory>
#include <span>
#include <vector>

namespace parlovox::audio {

/// Changes the rate of float frames (one or two channels, interleaved) by a ratio of whole
/// numbers, up/down, with a Kaiser-windowed sinc filter computed once for each pair of rates.
/// Each output frame costs one pass over the filter's few dozen taps, several times less than a
/// general-purpose resampler that interpolates its filter for any ratio: speech, which is most
/// of what the program plays, is resampled all the time it is heard. Output frame n stands at
/// source time n * down / up; the last one before the end of the source is the last given.
class PolyphaseResampler {
public:
    struct Filter;

    /// A resampler for these rates, or none when the ratio's reduced terms would need too large
    /// a table (rates that are not whole multiples of 25 Hz or so).
    static std::unique_ptr<PolyphaseResampler> For(int sourceRate, int outputRate, int channels);

    PolyphaseResampler(std::shared_ptr<const Filter> filter, int channels);
    ~PolyphaseResampler();
    PolyphaseResampler(const PolyphaseResampler&) = delete;
    PolyphaseResampler& operator=(const PolyphaseResampler&) = delete;

    struct Result {
        qint64 FramesUsed = 0;     ///< source frames taken
        qint64 FramesWritten = 0;  ///< output frames written
        bool Drained = false;      ///< the end was given and every output frame is out
    };

    /// How many more source frames `room` output frames reach (Process takes no more).
    [[nodiscard]] qint64 Wants(qint64 room) const;

    /// Takes source frames from `input` and writes output frames into `output` while there is
    /// room; `endOfInput` says that `input` ends the source.
    Result Process(std::span<const float> input, std::span<float> output, bool endOfInput);

private:
    /// Output frames the frames held can give now.
    void Produce(std::span<float> output, Result& result);

    std::shared_ptr<const Filter> m_filter;
    int m_channels;
    /// Source frames from the filter's reach before the next output frame on, led by zeros
    /// before the first one and followed by zeros after the last.
    std::vector<float> m_held;
    qint64 m_heldStart = 0;  // source index of m_held's first frame
    qint64 m_next = 0;       // output frames written so far
    qint64 m_sourceFrames = 0;
    bool m_ended = false;
};

}  // namespace parlovox::audio
