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
    explicit MixerDevice(Mixer& mixer) : m_mixer(mixer), m_format(mixer.OutputFormat()) {}

    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] qint64 bytesAvailable() const override {
        return QIODevice::bytesAvailable() + m_format.BytesPerFrame() * m_format.SampleRate;
    }
    /// Frames handed to the sink so far.
    [[nodiscard]] qint64 Given() const { return m_given; }
    /// The device's last estimate of what it holds, which each read adds to.
    void SetBuffered(qint64 frames) { m_buffered = frames; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 frames = maxSize / m_format.BytesPerFrame();
        if (frames <= 0) return 0;
        m_chunk.resize(std::size_t(frames * m_format.Channels));
        m_buffered += frames;
        m_mixer.Pull(m_chunk, m_buffered);
        std::memcpy(data, m_chunk.data(), std::size_t(frames * m_format.BytesPerFrame()));
        m_given += frames;
        return frames * m_format.BytesPerFrame();
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Mixer& m_mixer;
    const PcmFormat m_format;
    std::vector<qint16> m_chunk;
    qint64 m_given = 0;
    qint64 m_buffered = 0;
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
    : m_mixer(mixer), m_device(device), m_source(std::make_unique<MixerDevice>(mixer)) {
    if (m_device.isNull()) throw platform::PlatformError("there is no sound device");
    const PcmFormat format = m_mixer.OutputFormat();
    QAudioFormat audioFormat;
    audioFormat.setSampleRate(format.SampleRate);
    audioFormat.setChannelCount(format.Channels);
    audioFormat.setSampleFormat(QAudioFormat::Int16);
    if (!m_device.isFormatSupported(audioFormat))
        throw platform::PlatformError("the sound device does not take 16-bit PCM at " +
                                      std::to_string(format.SampleRate) + " Hz");

    m_sink = std::make_unique<QAudioSink>(m_device, audioFormat);
    m_source->open(QIODevice::ReadOnly);
    m_sink->start(m_source.get());
    // With no sound server the sink fails inside start() and emits nothing.
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        const QString reason = SinkErrorText(m_sink->error());
        m_sink.reset();
        throw platform::PlatformError(
            (reason.isEmpty() ? QStringLiteral("the sound device did not start") : reason)
                .toStdString());
    }
    m_running = true;
    QObject::connect(m_sink.get(), &QAudioSink::stateChanged, &m_clock,
                     [this] { SinkStateChanged(); });
    QObject::connect(&m_clock, &QTimer::timeout, &m_clock, [this] { RefreshClock(); });
    m_clock.start(10);
}

QtAudioOutput::~QtAudioOutput() {
    m_clock.stop();
    if (m_sink) {
        QObject::disconnect(m_sink.get(), nullptr, &m_clock, nullptr);
        m_sink->stop();
    }
}

PcmFormat QtAudioOutput::Format() const {
    return m_mixer.OutputFormat();
}

QString QtAudioOutput::Description() const {
    return m_device.description();
}

void QtAudioOutput::SetOnStopped(std::function<void(const QString&)> onStopped) {
    m_onStopped = std::move(onStopped);
}

void QtAudioOutput::RefreshClock() {
    if (!m_running) return;
    const PcmFormat format = m_mixer.OutputFormat();
    const qint64 given = m_source->Given();
    // Whichever says more is still to be heard: what the sink has not played yet, or what its
    // buffer holds.
    const qint64 notPlayed = given - format.UsToFrames(m_sink->processedUSecs());
    const qint64 inBuffer = (m_sink->bufferSize() - m_sink->bytesFree()) / format.BytesPerFrame();
    const qint64 buffered = std::clamp<qint64>(std::max(notPlayed, inBuffer), 0, given);
    m_buffered = buffered;
    m_source->SetBuffered(buffered);
    m_mixer.SetBufferedFrames(buffered);
}

void QtAudioOutput::SinkStateChanged() {
    if (!m_running || !m_sink) return;
    const QAudio::State state = m_sink->state();
    if (state == QAudio::ActiveState || state == QAudio::IdleState) return;
    if (state == QAudio::SuspendedState && m_sink->error() == QAudio::NoError) return;
    m_running = false;
    m_clock.stop();
    m_stopReason = SinkErrorText(m_sink->error());
    if (m_stopReason.isEmpty()) m_stopReason = QStringLiteral("the sound device stopped");
    if (m_onStopped) m_onStopped(m_stopReason);
}

}  // namespace parlovox::audio
