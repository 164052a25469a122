#pragma once

#include "charserver/audio/PcmFormat.h"
#include "charserver/audio/StreamConverter.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace parlovox::audio {

/// A stretch of output frames that carried a stream's content: output frames
/// [OutStart, OutStart + Length) played the stream's converted frames [ContentStart, ...).
struct Segment {
    qint64 OutStart = 0;
    qint64 ContentStart = 0;
    qint64 Length = 0;
};

/// One stream's state, guarded by the mixer's lock.
struct StreamState {
    StreamState(const PcmFormat& source, const PcmFormat& output)
        : Source(source), Converter(source, output) {}

    PcmFormat Source;
    StreamConverter Converter;
    std::vector<qint16> Queue;  ///< written samples; those before ReadAt are used
    std::size_t ReadAt = 0;
    float Volume = 1.0f;
    bool Finished = false;
    bool Drained = false;  ///< finished and every frame has been mixed
    bool Cancelled = false;
    bool Ended = false;
    bool Reported = false;  ///< the end notification has been called
    qint64 Mixed = 0;       ///< converted frames mixed so far (output rate)
    std::deque<Segment> Segments;
    qint64 HeardBefore = 0;  ///< content heard before the first kept segment
    qint64 FrozenAt = -1;    ///< the position a cancel stopped the clock at
    std::function<void()> OnEnded;

    /// Converted frames of this stream heard when `heard` output frames have been heard.
    [[nodiscard]] qint64 ContentHeard(qint64 heard) const;
};

/// What the mixer and its stream handles share, so that a handle outlives the mixer safely.
class MixerCore {
public:
    explicit MixerCore(const PcmFormat& output) : Output(output) {}

    const PcmFormat Output;
    mutable std::mutex Lock;
    std::vector<std::shared_ptr<StreamState>> Streams;
    float MasterVolume = 1.0f;
    bool Muted = false;
    qint64 Pulled = 0;
    qint64 HeardFrames = 0;  ///< never goes back, whatever the device reports
    std::vector<float> Sum;
    std::vector<float> Scratch;
    /// Told when a stream is opened, written, finished or cancelled (Mixer::SetOnActivity).
    std::function<void()> OnActivity;

    [[nodiscard]] qint64 Heard() const { return HeardFrames; }
    void SetBuffered(qint64 buffered) {
        HeardFrames = std::max(HeardFrames, Pulled - std::clamp<qint64>(buffered, 0, Pulled));
    }
    /// Mixes into `out`; returns the end notifications to call once the lock is released.
    std::vector<std::function<void()>> Pull(std::span<qint16> out, qint64 bufferedAfter);
    /// Marks what is now heard to the end, drops it, and collects its notifications.
    std::vector<std::function<void()>> CollectEnded();
    /// Mixer::FramesReady, with the lock held.
    [[nodiscard]] qint64 FramesReady() const;

private:
    void MixStream(StreamState& stream, qint64 frames);
};

}  // namespace parlovox::audio
