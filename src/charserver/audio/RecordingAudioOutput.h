#pragma once

#include "charserver/audio/AudioOutput.h"

#include <span>
#include <vector>

namespace parlovox::audio {

class Mixer;

/// An output for tests: it pulls only when told to, and keeps every sample it pulled. It acts
/// as a device that holds `deviceFrames` frames: it fills them when made, and each `Advance`
/// plays that many frames and pulls as many again. No real time is involved; the mixer's end
/// notifications come on the thread that calls `Advance`.
class RecordingAudioOutput final : public AudioOutput {
public:
    explicit RecordingAudioOutput(Mixer& mixer, qint64 deviceFrames = 0);

    /// Plays `frames` more output frames.
    void Advance(qint64 frames);
    /// Plays about `us` microseconds more (whole frames, rounded down).
    void AdvanceUs(qint64 us);

    /// Every sample pulled so far, interleaved, in the output format.
    [[nodiscard]] const std::vector<qint16>& Samples() const { return m_samples; }
    /// The frames heard so far, and the time frame `frame` is heard at.
    [[nodiscard]] qint64 HeardFrames() const { return m_heard; }
    [[nodiscard]] qint64 FrameTimeUs(qint64 frame) const { return Format().FramesToUs(frame); }
    /// The samples of the frames heard in [fromUs, toUs), interleaved.
    [[nodiscard]] std::span<const qint16> HeardBetween(qint64 fromUs, qint64 toUs) const;

    [[nodiscard]] PcmFormat Format() const override;
    [[nodiscard]] qint64 BufferedFrames() const override { return m_deviceFrames; }
    [[nodiscard]] bool Running() const override { return true; }
    [[nodiscard]] QString Description() const override;

private:
    void PullFrames(qint64 frames);

    Mixer& m_mixer;
    qint64 m_deviceFrames;
    qint64 m_heard = 0;
    std::vector<qint16> m_samples;
};

}  // namespace parlovox::audio
