#include "platform/agent/desktop/audio/pulse/PulseLoop.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <pulse/mainloop.h>

#include <algorithm>

namespace parlovox::audio {

PulseLoop::PulseLoop() : m_loop(pa_mainloop_new()) {
    pa_mainloop_set_poll_func(m_loop, &PulseLoop::Poll, this);
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Iterate(); });
}

PulseLoop::~PulseLoop() {
    m_notifiers.clear();
    m_timer.stop();
    pa_mainloop_free(m_loop);
}

pa_mainloop_api* PulseLoop::Api() const {
    return pa_mainloop_get_api(m_loop);
}

bool PulseLoop::RunUntil(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        m_deadlineMs = deadline.remainingTime();
        m_iterating = true;
        const int result = pa_mainloop_iterate(m_loop, 1, nullptr);
        m_iterating = false;
        m_deadlineMs = -1;
        if (result < 0) return done();
    }
    return true;
}

void PulseLoop::Attach() {
    m_attached = true;
    Iterate();
}

void PulseLoop::Iterate() {
    if (m_iterating || !m_attached) return;
    m_iterating = true;
    // Its descriptors are looked at without waiting (Poll); the event loop does the waiting.
    // With work deferred to the next iteration it does not poll at all: that iteration comes
    // at once, and the descriptors stay watched as they were.
    m_polled = false;
    if (pa_mainloop_prepare(m_loop, -1) >= 0 && pa_mainloop_poll(m_loop) >= 0)
        pa_mainloop_dispatch(m_loop);
    if (!m_polled) m_wantedTimeout = 0;
    m_iterating = false;
    Watch();
}

int PulseLoop::Poll(pollfd* fds, unsigned long count, int timeout, void* self) {
    auto& loop = *static_cast<PulseLoop*>(self);
    if (!loop.m_attached) {
        // Run alone: wait here, but not past the deadline.
        const int bound = int(std::max<qint64>(0, loop.m_deadlineMs));
        return ::poll(fds, count, timeout < 0 ? bound : std::min(timeout, bound));
    }
    loop.m_polled = true;
    loop.m_wanted.assign(fds, fds + count);
    loop.m_wantedTimeout = timeout;
    return ::poll(fds, count, 0);
}

void PulseLoop::Watch() {
    const auto same = [](const pollfd& a, const pollfd& b) {
        return a.fd == b.fd && a.events == b.events;
    };
    if (!std::equal(m_wanted.begin(), m_wanted.end(), m_watched.begin(), m_watched.end(), same)) {
        // The notifier that ran this iteration may be among them: they go once it has returned.
        for (auto& old : m_notifiers) {
            old->setEnabled(false);
            old.release()->deleteLater();
        }
        m_notifiers.clear();
        for (const pollfd& want : m_wanted) {
            const auto add = [&](QSocketNotifier::Type type) {
                auto notifier = std::make_unique<QSocketNotifier>(want.fd, type);
                QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                                 [this] { Iterate(); });
                m_notifiers.push_back(std::move(notifier));
            };
            if (want.events & POLLIN) add(QSocketNotifier::Read);
            if (want.events & POLLOUT) add(QSocketNotifier::Write);
        }
        m_watched = m_wanted;
    }
    if (m_wantedTimeout < 0)
        m_timer.stop();
    else
        m_timer.start(m_wantedTimeout);
}

}  // namespace parlovox::audio
