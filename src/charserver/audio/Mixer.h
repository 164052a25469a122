#pragma once

#include "charserver/audio/AudioStream.h"
#include "charserver/audio/PcmFormat.h"

#include <functional>
#include <memory>
#include <span>

namespace parlovox::audio {

/// Mixes any number of streams into one output format. Thread-safe: streams are opened and
/// written from any thread; one output pulls the mix on its own thread.
///
/// Each stream is converted to the output's rate (libsamplerate) and channel count, scaled by
/// its own volume, summed with the others, scaled by the master volume (or muted) and saturated
/// to 16 bits. A stream without data yet gives silence and its clock holds.
///
/// The clock of a stream follows what was heard: the output reports, with each pull and in
/// between, how many of the frames it pulled the device still holds.
///
/// A stream's end notification (the `onEnded` given to `Open`) is called once, on the thread
/// that pulls the mixer (the output's thread), with no lock held, so it may call into the mixer.
/// It comes with the pull or buffer report that sees the stream's last frame heard, or the
/// first one after a `Cancel`. Ended streams are then dropped from the mixer.
class Mixer {
public:
    /// `output` is 16-bit PCM; its rate and channel count (1 or 2) are the outputs' format.
    explicit Mixer(const PcmFormat& output = PcmFormat{});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    [[nodiscard]] PcmFormat OutputFormat() const;

    /// A new stream of 16-bit PCM, 8000..48000 Hz, mono or stereo; throws
    /// platform::PlatformError for any other format.
    std::shared_ptr<AudioStream> Open(const PcmFormat& source, std::function<void()> onEnded = {});

    /// Master volume 0..1 (clamped) and mute, for every stream.
    void SetMasterVolume(double volume);
    [[nodiscard]] double MasterVolume() const;
    void SetMuted(bool muted);
    [[nodiscard]] bool Muted() const;

    /// Streams still in the mixer (not yet ended, or ended and not yet reported).
    [[nodiscard]] int StreamCount() const;

    /// Pulling more frames than this gives "no more than this" for an output that plays sound as
    /// it comes rather than silence while there is none.
    static constexpr qint64 kAllReady = qint64(1) << 40;
    /// Output frames that can be mixed now without a stream that has sound queued running out
    /// of it: the least that such a stream holds (at the output's rate, less what the rate
    /// converter keeps back), or kAllReady when only finished streams are left to play out. 0
    /// when no stream has sound to play. A stream that has nothing queued yet holds no one back.
    [[nodiscard]] qint64 FramesReady() const;
    /// Called, on the calling thread with no lock held, whenever a stream is opened, written,
    /// finished or cancelled, so that an output that rests in silence takes up its work again.
    void SetOnActivity(std::function<void()> onActivity);

    // For outputs, on the output's thread.

    /// Fills `out` (whole interleaved output frames) with the next frames of the mix.
    /// `bufferedAfter` is how many pulled frames, these included, the device will still hold
    /// before they are heard (0 for an output that "plays" what it pulls at once).
    void Pull(std::span<qint16> out, qint64 bufferedAfter);
    /// Reports how many pulled frames the device still holds, between pulls.
    void SetBufferedFrames(qint64 frames);
    /// Output frames pulled since the mixer was made, and of those, heard.
    [[nodiscard]] qint64 PulledFrames() const;
    [[nodiscard]] qint64 HeardFrames() const;

private:
    std::shared_ptr<MixerCore> m_core;
};

}  // namespace parlovox::audio
