#include "charserver/audio/pulse/PulseAudioOutput.h"

#include "charserver/audio/Mixer.h"
#include "charserver/audio/qt/OutputWaker.h"
#include "platform/PlatformError.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>

#include <algorithm>
#include <string>

namespace parlovox::audio {

namespace {

/// How much sound the server is asked to hold while playing, and how much of it it asks for at
/// a time (so it wakes the program about every 20 ms while playing, never while silent).
constexpr qint64 kServerBufferUs = 60'000;
constexpr qint64 kRequestUs = 20'000;
/// While the last sound plays out (nothing left to write), the clock is read this often.
constexpr int kDrainMs = 20;
/// Once nothing is left to write, what the server holds is heard by the time it takes to play
/// it and this much more. The server's clock can stop a few frames short of the end (its
/// positions are rounded), and a stream must not stay unfinished for that.
constexpr qint64 kDrainSlackUs = 250'000;
/// While playing, the server's playing position is asked for this often; in between, the
/// library carries it on by the local clock. (The library's own automatic updates would ask
/// after every write, which doubles the messages between the program and the server.)
constexpr int kTimingMs = 100;
/// Silence this long, and the stream is corked: the sound server's device can rest.
constexpr int kRestAfterMs = 1000;
/// How long connecting to the server and opening the stream may take.
constexpr int kConnectMs = 3000;

std::string ContextError(pa_context* context) {
    return pa_strerror(pa_context_errno(context));
}

}  // namespace

PulseAudioOutput::PulseAudioOutput(Mixer& mixer, const QByteArray& sink, QString description)
    : m_mixer(mixer),
      m_description(std::move(description)),
      m_waker(std::make_shared<OutputWaker>(&m_rest)) {
    const PcmFormat format = m_mixer.OutputFormat();
    m_context = pa_context_new(m_loop.Api(), "Parlovox");
    if (m_context == nullptr) throw platform::PlatformError("the sound server cannot be used");
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        Fail("no sound server");
    m_loop.RunUntil(
        [this] {
            const pa_context_state_t state = pa_context_get_state(m_context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        },
        kConnectMs);
    if (pa_context_get_state(m_context) != PA_CONTEXT_READY)
        Fail("the sound server did not answer");

    pa_sample_spec spec{PA_SAMPLE_S16LE, quint32(format.SampleRate), quint8(format.Channels)};
    m_stream = pa_stream_new(m_context, "Parlovox", &spec, nullptr);
    if (m_stream == nullptr) Fail("the sound server refused the stream");
    const auto bytes = [&format](qint64 us) {
        return quint32(format.UsToFrames(us) * format.BytesPerFrame());
    };
    pa_buffer_attr attributes{};
    attributes.maxlength = quint32(-1);
    attributes.tlength = bytes(kServerBufferUs);
    // Playing starts with the first frame written, and stops (rather than playing silence)
    // when the buffer runs empty, so that the next sound starts where it is written.
    attributes.prebuf = quint32(format.BytesPerFrame());
    attributes.minreq = bytes(kRequestUs);
    attributes.fragsize = quint32(-1);
    pa_stream_set_write_callback(
        m_stream,
        [](pa_stream*, size_t, void* self) { static_cast<PulseAudioOutput*>(self)->Feed(); }, this);
    pa_stream_set_state_callback(
        m_stream,
        [](pa_stream* stream, void* self) {
            auto& output = *static_cast<PulseAudioOutput*>(self);
            if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) && output.m_running)
                output.Stop(QString::fromStdString("the sound server stopped the stream: " +
                                                   ContextError(output.m_context)));
        },
        this);
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING);
    if (pa_stream_connect_playback(m_stream, sink.isEmpty() ? nullptr : sink.constData(),
                                   &attributes, flags, nullptr, nullptr) < 0)
        Fail("the sound device could not be opened");
    m_loop.RunUntil(
        [this] {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        },
        kConnectMs);
    if (pa_stream_get_state(m_stream) != PA_STREAM_READY)
        Fail("the sound device could not be opened");

    m_running = true;
    KeepBufferSize();
    pa_stream_set_buffer_attr_callback(
        m_stream,
        [](pa_stream*, void* self) { static_cast<PulseAudioOutput*>(self)->KeepBufferSize(); },
        this);
    AskTiming();
    m_drain.setInterval(kDrainMs);
    QObject::connect(&m_drain, &QTimer::timeout, &m_drain, [this] { Feed(); });
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestAfterMs);
    QObject::connect(&m_rest, &QTimer::timeout, &m_rest, [this] {
        if (m_running && m_mixer.StreamCount() == 0 && m_buffered == 0) Cork(true);
    });
    m_mixer.SetOnActivity([waker = m_waker, this] { waker->Wake([this] { Wake(); }); });
    // The server's first request for sound came while the stream was being connected, before
    // the output ran: what the mixer already holds (a line another output was playing) is fed
    // now, since nothing else may ask for it.
    m_waker->Wake([this] { Wake(); });
}

PulseAudioOutput::~PulseAudioOutput() {
    m_mixer.SetOnActivity({});
    m_waker->Detach();
    m_rest.stop();
    m_drain.stop();
    Release();
}

void PulseAudioOutput::Fail(const std::string& what) {
    const std::string why = ContextError(m_context);
    Release();
    throw platform::PlatformError(what + ": " + why);
}

void PulseAudioOutput::Release() {
    if (m_stream != nullptr) {
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_buffer_attr_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context != nullptr) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
}

PcmFormat PulseAudioOutput::Format() const {
    return m_mixer.OutputFormat();
}

void PulseAudioOutput::SetOnStopped(std::function<void(const QString&)> onStopped) {
    m_onStopped = std::move(onStopped);
}

void PulseAudioOutput::Wake() {
    if (!m_running) return;
    m_rest.stop();
    if (m_corked) {
        Cork(false);
        AskTiming();
    }
    Feed();
}

void PulseAudioOutput::Cork(bool corked) {
    if (!m_running || m_corked == corked) return;
    m_corked = corked;
    if (pa_operation* operation = pa_stream_cork(m_stream, corked ? 1 : 0, nullptr, nullptr))
        pa_operation_unref(operation);
    m_loop.Iterate();
}

void PulseAudioOutput::Feed() {
    if (!m_running) return;
    // Each call into the library asks the kernel for the process id: the room is asked once.
    const size_t writable = pa_stream_writable_size(m_stream);
    RefreshClock(writable);
    if (m_drain.isActive() && m_draining.hasExpired(m_drainLimitMs)) {
        m_buffered = 0;
        m_mixer.SetBufferedFrames(0);
    }
    const PcmFormat format = m_mixer.OutputFormat();
    const qint64 room = writable == size_t(-1) ? 0 : qint64(writable) / format.BytesPerFrame();
    const qint64 frames = std::min(room, m_mixer.FramesReady());
    if (frames > 0) {
        m_chunk.resize(std::size_t(frames * format.Channels));
        const qint64 buffered = m_buffered + frames;
        m_mixer.Pull(m_chunk, buffered);
        if (pa_stream_write(m_stream, m_chunk.data(), size_t(frames * format.BytesPerFrame()),
                            nullptr, 0, PA_SEEK_RELATIVE) == 0) {
            m_given += frames;
            m_buffered = std::min(buffered, m_given);
        }
        if (!m_sinceTiming.isValid() || m_sinceTiming.elapsed() >= kTimingMs) AskTiming();
        m_loop.Iterate();
    } else if (m_buffered > 0 && m_sinceTiming.elapsed() >= kTimingMs) {
        AskTiming();
    }
    // The server asks for more while it plays what was written; once nothing is left to write,
    // the clock is followed until the last frame is heard, and then the device may rest.
    const bool draining = m_buffered > 0 && m_mixer.FramesReady() == 0;
    if (draining && !m_drain.isActive()) {
        m_drain.start();
        m_draining.start();
        m_drainLimitMs = (format.FramesToUs(m_buffered) + kDrainSlackUs) / 1000;
    }
    if (!draining && m_drain.isActive()) m_drain.stop();
    if (m_buffered == 0 && m_mixer.StreamCount() == 0 && !m_rest.isActive() && !m_corked)
        m_rest.start();
}

void PulseAudioOutput::AskTiming() {
    if (pa_operation* operation = pa_stream_update_timing_info(m_stream, nullptr, nullptr))
        pa_operation_unref(operation);
    m_sinceTiming.start();
}

void PulseAudioOutput::KeepBufferSize() {
    const pa_buffer_attr* attributes = pa_stream_get_buffer_attr(m_stream);
    m_serverBuffer = attributes != nullptr ? qint64(attributes->tlength) : -1;
}

void PulseAudioOutput::RefreshClock(size_t writable) {
    if (!m_running) return;
    const PcmFormat format = m_mixer.OutputFormat();
    // Whichever says more is still to be heard: what the server has not played yet, or what
    // its buffer holds.
    pa_usec_t played = 0;
    const qint64 notPlayed = pa_stream_get_time(m_stream, &played) == 0
                                 ? m_given - format.UsToFrames(qint64(played))
                                 : m_given;
    const qint64 inBuffer = (m_serverBuffer >= 0 && writable != size_t(-1))
                                ? (m_serverBuffer - qint64(writable)) / format.BytesPerFrame()
                                : 0;
    const qint64 buffered = std::clamp<qint64>(std::max(notPlayed, inBuffer), 0, m_given);
    m_buffered = buffered;
    m_mixer.SetBufferedFrames(buffered);
}

void PulseAudioOutput::Stop(const QString& reason) {
    m_running = false;
    m_drain.stop();
    m_rest.stop();
    m_stopReason = reason;
    if (m_onStopped) m_onStopped(m_stopReason);
}

}  // namespace parlovox::audio
