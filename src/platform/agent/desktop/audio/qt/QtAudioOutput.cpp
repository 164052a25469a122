#include "platform/agent/desktop/audio/qt/QtAudioOutput.h"

#include "platform/PlatformError.h"
#include "platform/agent/desktop/audio/Mixer.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace parlovox::audio {

/// The sink's source: every read is the next stretch of the mix, so it never runs dry.
class MixerDevice final : public QIODevice {
public:
    explicit MixerDevice(Mixer& mixer) : mixer_(mixer), format_(mixer.OutputFormat()) {}

    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] qint64 bytesAvailable() const override {
        return QIODevice::bytesAvailable() + format_.BytesPerFrame() * format_.SampleRate;
    }
    /// Frames handed to the sink so far.
    [[nodiscard]] qint64 Given() const { return given_; }
    /// The device's last estimate of what it holds, which each read adds to.
    void SetBuffered(qint64 frames) { buffered_ = frames; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 frames = maxSize / format_.BytesPerFrame();
        if (frames <= 0) return 0;
        chunk_.resize(std::size_t(frames * format_.Channels));
        buffered_ += frames;
        mixer_.Pull(chunk_, buffered_);
        std::memcpy(data, chunk_.data(), std::size_t(frames * format_.BytesPerFrame()));
        given_ += frames;
        return frames * format_.BytesPerFrame();
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Mixer& mixer_;
    const PcmFormat format_;
    std::vector<qint16> chunk_;
    qint64 given_ = 0;
    qint64 buffered_ = 0;
};

namespace {

QString SinkErrorText(QAudio::Error error) {
    switch (error) {
        case QAudio::NoError:
            return {};
        case QAudio::OpenError:
            return QStringLiteral("the sound device could not be opened");
        case QAudio::IOError:
            return QStringLiteral("the sound device failed while playing");
        case QAudio::UnderrunError:
            return QStringLiteral("the sound device ran out of data");
        case QAudio::FatalError:
            return QStringLiteral("the sound device is no longer usable");
    }
    return QStringLiteral("the sound device failed");
}

}  // namespace

QtAudioOutput::QtAudioOutput(Mixer& mixer, const QAudioDevice& device)
    : mixer_(mixer), device_(device), source_(std::make_unique<MixerDevice>(mixer)) {
    if (device_.isNull()) throw platform::PlatformError("there is no sound device");
    const PcmFormat format = mixer_.OutputFormat();
    QAudioFormat audioFormat;
    audioFormat.setSampleRate(format.SampleRate);
    audioFormat.setChannelCount(format.Channels);
    audioFormat.setSampleFormat(QAudioFormat::Int16);
    if (!device_.isFormatSupported(audioFormat))
        throw platform::PlatformError("the sound device does not take 16-bit PCM at " +
                                      std::to_string(format.SampleRate) + " Hz");

    sink_ = std::make_unique<QAudioSink>(device_, audioFormat);
    source_->open(QIODevice::ReadOnly);
    sink_->start(source_.get());
    // With no sound server the sink fails inside start() and emits nothing.
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        const QString reason = SinkErrorText(sink_->error());
        sink_.reset();
        throw platform::PlatformError(
            (reason.isEmpty() ? QStringLiteral("the sound device did not start") : reason)
                .toStdString());
    }
    running_ = true;
    QObject::connect(sink_.get(), &QAudioSink::stateChanged, &clock_,
                     [this] { SinkStateChanged(); });
    QObject::connect(&clock_, &QTimer::timeout, &clock_, [this] { RefreshClock(); });
    clock_.start(10);
}

QtAudioOutput::~QtAudioOutput() {
    clock_.stop();
    if (sink_) {
        QObject::disconnect(sink_.get(), nullptr, &clock_, nullptr);
        sink_->stop();
    }
}

PcmFormat QtAudioOutput::Format() const {
    return mixer_.OutputFormat();
}

QString QtAudioOutput::Description() const {
    return device_.description();
}

void QtAudioOutput::SetOnStopped(std::function<void(const QString&)> onStopped) {
    onStopped_ = std::move(onStopped);
}

void QtAudioOutput::RefreshClock() {
    if (!running_) return;
    const PcmFormat format = mixer_.OutputFormat();
    const qint64 given = source_->Given();
    // Whichever says more is still to be heard: what the sink has not played yet, or what its
    // buffer holds.
    const qint64 notPlayed = given - format.UsToFrames(sink_->processedUSecs());
    const qint64 inBuffer = (sink_->bufferSize() - sink_->bytesFree()) / format.BytesPerFrame();
    const qint64 buffered = std::clamp<qint64>(std::max(notPlayed, inBuffer), 0, given);
    buffered_ = buffered;
    source_->SetBuffered(buffered);
    mixer_.SetBufferedFrames(buffered);
}

void QtAudioOutput::SinkStateChanged() {
    if (!running_ || !sink_) return;
    const QAudio::State state = sink_->state();
    if (state == QAudio::ActiveState || state == QAudio::IdleState) return;
    if (state == QAudio::SuspendedState && sink_->error() == QAudio::NoError) return;
    running_ = false;
    clock_.stop();
    stopReason_ = SinkErrorText(sink_->error());
    if (stopReason_.isEmpty()) stopReason_ = QStringLiteral("the sound device stopped");
    if (onStopped_) onStopped_(stopReason_);
}

}  // namespace parlovox::audio
