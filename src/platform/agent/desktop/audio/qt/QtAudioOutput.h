#pragma once

#include "platform/agent/desktop/audio/AudioOutput.h"

#include <QAudioDevice>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class QAudioSink;

namespace parlovox::audio {

class Mixer;
class MixerDevice;

/// Plays the mix through Qt Multimedia: a QAudioSink in pull mode reads the mixer through a
/// QIODevice. The sink reads, and the mixer's end notifications come, on the thread that made
/// this output (it needs that thread's event loop). The stream clocks follow what the sink has
/// played (processedUSecs) and what it still holds, refreshed every 10 ms.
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

    /// Why it stopped, once it has; empty while it runs.
    [[nodiscard]] QString StopReason() const { return m_stopReason; }
    /// Called once, on this output's thread, when the sink stops or fails while playing.
    void SetOnStopped(std::function<void(const QString& reason)> onStopped);

private:
    void RefreshClock();
    void SinkStateChanged();

    Mixer& m_mixer;
    QAudioDevice m_device;
    std::unique_ptr<MixerDevice> m_source;
    std::unique_ptr<QAudioSink> m_sink;
    QTimer m_clock;
    std::atomic<qint64> m_buffered = 0;
    std::atomic<bool> m_running = false;
    QString m_stopReason;
    std::function<void(const QString&)> m_onStopped;
};

}  // namespace parlovox::audio
