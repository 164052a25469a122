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
    [[nodiscard]] qint64 BufferedFrames() const override { return buffered_; }
    [[nodiscard]] bool Running() const override { return running_; }
    [[nodiscard]] QString Description() const override;

    /// Why it stopped, once it has; empty while it runs.
    [[nodiscard]] QString StopReason() const { return stopReason_; }
    /// Called once, on this output's thread, when the sink stops or fails while playing.
    void SetOnStopped(std::function<void(const QString& reason)> onStopped);

private:
    void RefreshClock();
    void SinkStateChanged();

    Mixer& mixer_;
    QAudioDevice device_;
    std::unique_ptr<MixerDevice> source_;
    std::unique_ptr<QAudioSink> sink_;
    QTimer clock_;
    std::atomic<qint64> buffered_ = 0;
    std::atomic<bool> running_ = false;
    QString stopReason_;
    std::function<void(const QString&)> onStopped_;
};

}  // namespace parlovox::audio
