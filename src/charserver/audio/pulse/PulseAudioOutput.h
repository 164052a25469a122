#pragma once

#include "charserver/audio/AudioOutput.h"
#include "charserver/audio/pulse/PulseLoop.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;

namespace parlovox::audio {

class Mixer;
class OutputWaker;

/// Plays the mix through PulseAudio's library (the sound server of the desktop, PipeWire's too),
/// on the event loop of the thread that makes it. The mix is written as sound arrives and as the
/// server asks for more while it plays, about 60 ms ahead; while no stream has sound nothing is
/// written, and the server's buffer runs empty (the stream waits for the next frame rather than
/// playing silence). After a second of silence the stream is corked, so that the device can
/// rest; the next stream uncorks it before its first sound is written. The stream clocks follow
/// the server's playing position. The mixer's end notifications come on this thread.
class PulseAudioOutput final : public AudioOutput {
public:
    /// Connects to the sound server and opens a stream on the sink named `sink` (empty: the
    /// server's default), waiting at most a few seconds for the server's answers; throws
    /// platform::PlatformError when there is no server, no such sink, or the format is refused.
    PulseAudioOutput(Mixer& mixer, const QByteArray& sink, QString description);
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    [[nodiscard]] PcmFormat Format() const override;
    [[nodiscard]] qint64 BufferedFrames() const override { return m_buffered; }
    [[nodiscard]] bool Running() const override { return m_running; }
    [[nodiscard]] QString Description() const override { return m_description; }

    /// Corked after a while of silence (it wakes when a stream is busy again).
    [[nodiscard]] bool Resting() const { return m_corked; }
    /// Why it stopped, once it has; empty while it runs.
    [[nodiscard]] QString StopReason() const { return m_stopReason; }
    /// Called once, on this output's thread, when the stream fails or the server goes.
    void SetOnStopped(std::function<void(const QString& reason)> onStopped);

private:
    /// A stream was opened, written, finished or cancelled.
    void Wake();
    /// Writes what the mixer has ready, as much as the server takes.
    void Feed();
    /// Follows the server's playing position; `writable` is the room the server has now.
    void RefreshClock(size_t writable);
    /// Keeps the size of the server's buffer (it may change it while the stream is open).
    void KeepBufferSize();
    /// Asks the server for its playing position (the answer comes with a later event).
    void AskTiming();
    void Cork(bool corked);
    void Stop(const QString& reason);
    /// Lets go of the server and throws what failed, with the server's reason.
    [[noreturn]] void Fail(const std::string& what);
    void Release();

    Mixer& m_mixer;
    QString m_description;
    PulseLoop m_loop;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    QTimer m_drain;
    QTimer m_rest;
    QElapsedTimer m_sinceTiming;  // since the playing position was last asked for
    QElapsedTimer m_draining;     // since the last sound was written
    qint64 m_drainLimitMs = 0;    // ... after which all of it has been heard
    std::shared_ptr<OutputWaker> m_waker;
    std::vector<qint16> m_chunk;
    qint64 m_given = 0;          // frames written to the server
    qint64 m_serverBuffer = -1;  // bytes the server holds while playing, -1 when not known
    std::atomic<qint64> m_buffered = 0;
    std::atomic<bool> m_running = false;
    bool m_corked = false;
    QString m_stopReason;
    std::function<void(const QString&)> m_onStopped;
};

}  // namespace parlovox::audio
