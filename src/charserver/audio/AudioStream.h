#pragma once

#include <QtGlobal>

#include <memory>
#include <span>

namespace parlovox::audio {

class MixerCore;
struct StreamState;

/// One sound or one spoken line playing through the mixer. Every method may be called from any
/// thread (the speech engine writes from its worker while the output pulls on its own).
/// Dropping the last handle finishes the stream: what was written still plays to its end.
class AudioStream {
public:
    AudioStream(std::shared_ptr<MixerCore> core, std::shared_ptr<StreamState> state);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    /// Appends interleaved frames in the stream's own format. Ignored once finished or ended.
    void Write(std::span<const qint16> samples);
    /// No more data: the stream ends once its last frame has been heard.
    void Finish();
    /// Ends the stream now: what is queued is dropped and its clock stops where it is.
    void Cancel();
    /// How much of this stream has been heard, in microseconds: its frames mixed minus what the
    /// output device still holds. Holds still while the stream has no data (underrun).
    [[nodiscard]] qint64 PositionUs() const;
    /// How much written audio has not been mixed yet, in microseconds: how far the writer is
    /// ahead of the output.
    [[nodiscard]] qint64 PendingUs() const;
    /// Nothing more will be written: Finish or Cancel has been called.
    [[nodiscard]] bool Finished() const;
    /// Cancelled, or finished and played to the last frame.
    [[nodiscard]] bool Ended() const;
    /// The stream's own volume, 0..1 (clamped); 1 at the start.
    void SetVolume(double volume);
    [[nodiscard]] double Volume() const;

private:
    std::shared_ptr<MixerCore> m_core;
    std::shared_ptr<StreamState> m_state;
};

}  // namespace parlovox::audio
