#include "charserver/audio/pulse/PulseProbe.h"

#include <pulse/context.h>

namespace parlovox::audio {

namespace {

/// A server that takes longer than this to answer counts as not there.
constexpr int kAnswerMs = 3000;

}  // namespace

PulseProbe::PulseProbe(std::function<void(bool answered)> done) : m_done(std::move(done)) {
    m_deadline.setSingleShot(true);
    QObject::connect(&m_deadline, &QTimer::timeout, &m_deadline, [this] { Finish(false); });
    m_context = pa_context_new(m_loop.Api(), "Parlovox");
    if (m_context == nullptr) {
        // Told from the event loop, as every other answer is.
        m_deadline.start(0);
        return;
    }
    pa_context_set_state_callback(
        m_context,
        [](pa_context* context, void* self) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state))
                static_cast<PulseProbe*>(self)->Finish(state == PA_CONTEXT_READY);
        },
        this);
    m_deadline.start(kAnswerMs);
    // A server that is not there fails here at once (told from the event loop, as every other
    // answer is), or with the first event.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        m_deadline.start(0);
}

PulseProbe::~PulseProbe() {
    m_deadline.stop();
    if (m_context != nullptr) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
}

void PulseProbe::Finish(bool answered) {
    if (m_finished) return;
    m_finished = true;
    m_deadline.stop();
    if (m_done) m_done(answered);
}

}  // namespace parlovox::audio
