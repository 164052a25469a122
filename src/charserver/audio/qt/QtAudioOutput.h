#pragma once

#include "charserver/audio/AudioOutput.h"

#include <QAudioDevice>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QAudioSink;
class QIODevice;

namespace parlovox::audio {

class Mixer;
class OutputWaker;

/// Plays the mix through Qt Multimedia: the mix is written to a QAudioSink (push mode) as sound
/// arrives and every 10 ms while it plays, keeping the device about 60 ms ahead; while no stream
/// has sound nothing is written, and the device runs empty. So a line that starts in silence is
/// written the moment its first sound is mixed. Once everything is heard and no stream is left
/// the ticks stop, and after a second of silence the stream is suspended, so that the sound
/// server's device can rest; the next stream resumes it before its first sound is written. The mix
/// is taken, and the mixer's end notifications come, on the thread that made this output (it needs
/// that thread's event loop). The stream clocks follow what the sink has played (processedUSecs)
/// and what it still holds.
class QtAudioOutput final : public AudioOutput {
public:
    /// Starts playing at once; throws platform::PlatformError when the sink cannot open
    /// (no sound server, no such device, the format refused).
    QtAudioOutput(Mixer& mixer, const QAudioDevice& device);
    ~QtAudioOutput() override;
    QtAudioOutput(const QtAudioOutput&) = delete;
    QtAudioOutput& operator=(const QtAudioOutput&) = delete;

    [[nodiscard]] PcmFormat Format() const override;
    [[nodiscard]] qint64 BufferedFrames() const override { return m_buffered; }
    [[nodiscard]] bool Running() const override { return m_running; }
    [[nodiscard]] QString Description() const override;

    /// Suspended after a while of silence (it wakes when a stream is busy again).
    [[nodiscard]] bool Resting() const;
    /// Why it stopped, once it has; empty while it runs.
    [[nodiscard]] QString StopReason() const { return m_stopReason; }
    /// Called once, on this output's thread, when the sink stops or fails while playing.
    void SetOnStopped(std::function<void(const QString& reason)> onStopped);

private:
    /// Every 10 ms while there is sound: Feed, and stop when there is none.
    void Tick();
    /// A stream was opened, written, finished or cancelled: the ticks resume.
    void Wake();
    /// After a second of silence the stream is suspended.
    void Rest();
    /// Writes what the mixer has ready, as much as the device takes.
    void Feed();
    void RefreshClock();
    void SinkStateChanged();

    Mixer& m_mixer;
    QAudioDevice m_device;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_io = nullptr;  // the sink's
    QTimer m_clock;
    QTimer m_rest;
    std::shared_ptr<OutputWaker> m_waker;
    std::vector<qint16> m_chunk;
    std::atomic<qint64> m_given = 0;  // frames written to the device
    std::atomic<qint64> m_buffered = 0;
    std::atomic<bool> m_running = false;
    QString m_stopReason;
    std::function<void(const QString&)> m_onStopped;
};

}  // namespace parlovox::audio
