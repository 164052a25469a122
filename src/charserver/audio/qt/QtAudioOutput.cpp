#include "charserver/audio/qt/QtAudioOutput.h"

#include "charserver/audio/Mixer.h"
#include "charserver/audio/qt/OutputWaker.h"
#include "platform/PlatformError.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <string>

namespace parlovox::audio {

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

/// How much sound the device is asked to hold while playing. Between the 20 ms feeds it holds
/// 40 ms and more, so a busy moment of the event loop does not make it run dry; a line that
/// starts in silence does not wait behind it (the device is empty then), and one that starts
/// while another plays waits at most this long.
constexpr qint64 kDeviceBufferUs = 60'000;
constexpr int kFeedMs = 20;
/// Silence this long, and the stream is suspended: the sound server's device can rest.
constexpr int kRestAfterMs = 1000;

}  // namespace

QtAudioOutput::QtAudioOutput(Mixer& mixer, const QAudioDevice& device)
    : m_mixer(mixer), m_device(device), m_waker(std::make_shared<OutputWaker>(&m_clock)) {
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
    m_sink->setBufferSize(format.UsToFrames(kDeviceBufferUs) * format.BytesPerFrame());
    // Pushed, not pulled: the mix is written the moment sound arrives, and nothing is written
    // while there is none, so that a line starting in silence is heard at once rather than
    // behind a device buffer of silence.
    m_io = m_sink->start();
    // With no sound server the sink fails inside start() and emits nothing.
    if (m_io == nullptr || m_sink->error() != QAudio::NoError ||
        m_sink->state() == QAudio::StoppedState) {
        const QString reason = SinkErrorText(m_sink->error());
        m_sink.reset();
        throw platform::PlatformError(
            (reason.isEmpty() ? QStringLiteral("the sound device did not start") : reason)
                .toStdString());
    }
    m_running = true;
    QObject::connect(m_sink.get(), &QAudioSink::stateChanged, &m_clock,
                     [this] { SinkStateChanged(); });
    QObject::connect(&m_clock, &QTimer::timeout, &m_clock, [this] { Tick(); });
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestAfterMs);
    QObject::connect(&m_rest, &QTimer::timeout, &m_clock, [this] { Rest(); });
    m_mixer.SetOnActivity([waker = m_waker, this] { waker->Wake([this] { Wake(); }); });
    m_clock.start(kFeedMs);
}

QtAudioOutput::~QtAudioOutput() {
    m_mixer.SetOnActivity({});
    m_waker->Detach();
    m_rest.stop();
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

bool QtAudioOutput::Resting() const {
    return m_sink && m_sink->state() == QAudio::SuspendedState;
}

void QtAudioOutput::Tick() {
    Feed();
    // Everything played and heard, and nothing to come: no more ticks until a stream is busy
    // again, and a rest for the device after a while.
    // (The sink's clock counts whole microseconds: a frame or so may stay "unheard".)
    const qint64 heardEnough = m_mixer.OutputFormat().UsToFrames(1000);
    if (m_running && m_buffered <= heardEnough && m_mixer.StreamCount() == 0) {
        m_clock.stop();
        m_rest.start();
    }
}

void QtAudioOutput::Wake() {
    if (!m_running) return;
    m_rest.stop();
    if (m_sink->state() == QAudio::SuspendedState) m_sink->resume();
    if (!m_clock.isActive()) m_clock.start(kFeedMs);
    Feed();
}

void QtAudioOutput::Rest() {
    if (m_running && !m_clock.isActive() && m_mixer.StreamCount() == 0) m_sink->suspend();
}

void QtAudioOutput::Feed() {
    RefreshClock();
    if (!m_running) return;
    const PcmFormat format = m_mixer.OutputFormat();
    const qint64 room = m_sink->bytesFree() / format.BytesPerFrame();
    const qint64 frames = std::min(room, m_mixer.FramesReady());
    if (frames <= 0) return;
    m_chunk.resize(std::size_t(frames * format.Channels));
    const qint64 buffered = m_buffered + frames;
    m_mixer.Pull(m_chunk, buffered);
    const qint64 bytes = frames * format.BytesPerFrame();
    const qint64 written = m_io->write(reinterpret_cast<const char*>(m_chunk.data()), bytes);
    m_given += std::max<qint64>(0, written) / format.BytesPerFrame();
    m_buffered = std::min(buffered, m_given.load());
}

void QtAudioOutput::RefreshClock() {
    if (!m_running) return;
    const PcmFormat format = m_mixer.OutputFormat();
    const qint64 given = m_given;
    // Whichever says more is still to be heard: what the sink has not played yet, or what its
    // buffer holds.
    const qint64 notPlayed = given - format.UsToFrames(m_sink->processedUSecs());
    const qint64 inBuffer = (m_sink->bufferSize() - m_sink->bytesFree()) / format.BytesPerFrame();
    const qint64 buffered = std::clamp<qint64>(std::max(notPlayed, inBuffer), 0, given);
    m_buffered = buffered;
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
