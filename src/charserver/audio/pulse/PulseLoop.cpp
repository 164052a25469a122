#include "charserver/audio/pulse/PulseLoop.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <pulse/mainloop-api.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include <poll.h>

namespace parlovox::audio {

// The library sees these as its opaque event types: pointers to them go out as its handles and
// come back (a reinterpret_cast there and back).

struct PulseLoop::Io {
    PulseLoop* Loop;
    int Fd;
    pa_io_event_flags_t Events;
    pa_io_event_cb_t Callback;
    void* UserData;
    pa_io_event_destroy_cb_t Destroy = nullptr;
    bool Dead = false;
    int Firing = 0;  // its notifier's signal is running: the notifier stays until it returns
    std::unique_ptr<QSocketNotifier> Read{};
    std::unique_ptr<QSocketNotifier> Write{};
};

struct PulseLoop::Time {
    PulseLoop* Loop;
    std::optional<timeval> Due;  // none: disabled
    pa_time_event_cb_t Callback;
    void* UserData;
    pa_time_event_destroy_cb_t Destroy = nullptr;
    bool Dead = false;
};

struct PulseLoop::Defer {
    PulseLoop* Loop;
    bool Enabled;
    pa_defer_event_cb_t Callback;
    void* UserData;
    pa_defer_event_destroy_cb_t Destroy = nullptr;
    bool Dead = false;
};

namespace {

/// Deferred work that keeps asking to run is let go after this many rounds, for the event loop
/// to come back to it.
constexpr int kDeferRounds = 64;

PulseLoop::Io* From(pa_io_event* event) {
    return reinterpret_cast<PulseLoop::Io*>(event);
}
PulseLoop::Time* From(pa_time_event* event) {
    return reinterpret_cast<PulseLoop::Time*>(event);
}
PulseLoop::Defer* From(pa_defer_event* event) {
    return reinterpret_cast<PulseLoop::Defer*>(event);
}

short PollEvents(pa_io_event_flags_t events) {
    return short(((events & PA_IO_EVENT_INPUT) != 0 ? POLLIN : 0) |
                 ((events & PA_IO_EVENT_OUTPUT) != 0 ? POLLOUT : 0));
}

pa_io_event_flags_t IoEvents(short revents) {
    int events = PA_IO_EVENT_NULL;
    if ((revents & POLLIN) != 0) events |= PA_IO_EVENT_INPUT;
    if ((revents & POLLOUT) != 0) events |= PA_IO_EVENT_OUTPUT;
    if ((revents & POLLHUP) != 0) events |= PA_IO_EVENT_HANGUP;
    if ((revents & (POLLERR | POLLNVAL)) != 0) events |= PA_IO_EVENT_ERROR;
    return pa_io_event_flags_t(events);
}

/// Microseconds from now to `due`; 0 when it is due.
qint64 UsUntil(const timeval& due) {
    timeval now{};
    pa_gettimeofday(&now);
    return pa_timeval_cmp(&due, &now) <= 0 ? 0 : qint64(pa_timeval_diff(&due, &now));
}

}  // namespace

/// The library's calls into the loop.
struct LoopApi {
    static PulseLoop& Of(pa_mainloop_api* api) { return *static_cast<PulseLoop*>(api->userdata); }

    static pa_io_event* IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                              pa_io_event_cb_t callback, void* userData) {
        PulseLoop& loop = Of(api);
        auto io = std::make_unique<PulseLoop::Io>(
            PulseLoop::Io{&loop, fd, PA_IO_EVENT_NULL, callback, userData});
        PulseLoop::Io* const raw = io.get();
        const auto add = [&loop, raw](QSocketNotifier::Type type, pa_io_event_flags_t happened) {
            auto notifier = std::make_unique<QSocketNotifier>(raw->Fd, type);
            notifier->setEnabled(false);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                             [&loop, raw, happened] { loop.FireIo(*raw, int(happened)); });
            return notifier;
        };
        io->Read = add(QSocketNotifier::Read, PA_IO_EVENT_INPUT);
        io->Write = add(QSocketNotifier::Write, PA_IO_EVENT_OUTPUT);
        loop.m_ios.push_back(std::move(io));
        IoEnable(reinterpret_cast<pa_io_event*>(raw), events);
        return reinterpret_cast<pa_io_event*>(raw);
    }

    static void IoEnable(pa_io_event* event, pa_io_event_flags_t events) {
        PulseLoop::Io& io = *From(event);
        io.Events = events;
        const bool read = (events & PA_IO_EVENT_INPUT) != 0;
        const bool write = (events & PA_IO_EVENT_OUTPUT) != 0;
        if (io.Read->isEnabled() != read) io.Read->setEnabled(read);
        if (io.Write->isEnabled() != write) io.Write->setEnabled(write);
    }

    static void IoFree(pa_io_event* event) {
        PulseLoop::Io& io = *From(event);
        io.Dead = true;
        io.Read->setEnabled(false);
        io.Write->setEnabled(false);
        io.Loop->Sweep();
    }

    static void IoSetDestroy(pa_io_event* event, pa_io_event_destroy_cb_t destroy) {
        From(event)->Destroy = destroy;
    }

    static pa_time_event* TimeNew(pa_mainloop_api* api, const timeval* due,
                                  pa_time_event_cb_t callback, void* userData) {
        PulseLoop& loop = Of(api);
        auto time =
            std::make_unique<PulseLoop::Time>(PulseLoop::Time{&loop, {}, callback, userData});
        if (due != nullptr) time->Due = *due;
        auto* const handle = reinterpret_cast<pa_time_event*>(time.get());
        loop.m_times.push_back(std::move(time));
        loop.Rearm();
        return handle;
    }

    static void TimeRestart(pa_time_event* event, const timeval* due) {
        PulseLoop::Time& time = *From(event);
        time.Due = due != nullptr ? std::optional<timeval>(*due) : std::nullopt;
        time.Loop->Rearm();
    }

    static void TimeFree(pa_time_event* event) {
        PulseLoop::Time& time = *From(event);
        time.Dead = true;
        time.Due.reset();
        time.Loop->Sweep();
    }

    static void TimeSetDestroy(pa_time_event* event, pa_time_event_destroy_cb_t destroy) {
        From(event)->Destroy = destroy;
    }

    static pa_defer_event* DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                    void* userData) {
        PulseLoop& loop = Of(api);
        auto defer =
            std::make_unique<PulseLoop::Defer>(PulseLoop::Defer{&loop, true, callback, userData});
        auto* const handle = reinterpret_cast<pa_defer_event*>(defer.get());
        loop.m_defers.push_back(std::move(defer));
        loop.ScheduleDeferred();
        return handle;
    }

    static void DeferEnable(pa_defer_event* event, int enabled) {
        PulseLoop::Defer& defer = *From(event);
        defer.Enabled = enabled != 0;
        if (defer.Enabled) defer.Loop->ScheduleDeferred();
    }

    static void DeferFree(pa_defer_event* event) {
        PulseLoop::Defer& defer = *From(event);
        defer.Dead = true;
        defer.Enabled = false;
        defer.Loop->Sweep();
    }

    static void DeferSetDestroy(pa_defer_event* event, pa_defer_event_destroy_cb_t destroy) {
        From(event)->Destroy = destroy;
    }

    static void Quit(pa_mainloop_api* /*api*/, int /*retval*/) {}
};

PulseLoop::PulseLoop() : m_api(std::make_unique<pa_mainloop_api>()) {
    m_api->userdata = this;
    m_api->io_new = &LoopApi::IoNew;
    m_api->io_enable = &LoopApi::IoEnable;
    m_api->io_free = &LoopApi::IoFree;
    m_api->io_set_destroy = &LoopApi::IoSetDestroy;
    m_api->time_new = &LoopApi::TimeNew;
    m_api->time_restart = &LoopApi::TimeRestart;
    m_api->time_free = &LoopApi::TimeFree;
    m_api->time_set_destroy = &LoopApi::TimeSetDestroy;
    m_api->defer_new = &LoopApi::DeferNew;
    m_api->defer_enable = &LoopApi::DeferEnable;
    m_api->defer_free = &LoopApi::DeferFree;
    m_api->defer_set_destroy = &LoopApi::DeferSetDestroy;
    m_api->quit = &LoopApi::Quit;
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        ++m_depth;
        RunDueTimers();
        --m_depth;
        AfterCallbacks();
    });
    m_deferred.setSingleShot(true);
    QObject::connect(&m_deferred, &QTimer::timeout, &m_deferred, [this] { Iterate(); });
}

PulseLoop::~PulseLoop() {
    m_timer.stop();
    m_deferred.stop();
    // Whatever the library still holds goes as it would with its own loop: destroy callbacks
    // first, then the events.
    const auto kill = [](auto& events) {
        for (auto& event : events)
            event->Dead = true;
    };
    kill(m_ios);
    kill(m_times);
    kill(m_defers);
    for (auto& io : m_ios)
        io->Firing = 0;
    m_depth = 0;
    Sweep();
}

pa_mainloop_api* PulseLoop::Api() {
    return m_api.get();
}

bool PulseLoop::RunUntil(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    std::vector<pollfd> fds;
    std::vector<Io*> polled;
    for (;;) {
        AfterCallbacks();
        if (done()) return true;
        if (deadline.hasExpired()) return false;
        fds.clear();
        polled.clear();
        for (const auto& io : m_ios) {
            if (io->Dead || io->Events == PA_IO_EVENT_NULL) continue;
            fds.push_back({io->Fd, PollEvents(io->Events), 0});
            polled.push_back(io.get());
        }
        qint64 waitMs = deadline.remainingTime();
        for (const auto& time : m_times) {
            if (time->Due) waitMs = std::min(waitMs, (UsUntil(*time->Due) + 999) / 1000);
        }
        if (::poll(fds.data(), fds.size(), int(std::max<qint64>(0, waitMs))) < 0 && errno != EINTR)
            return done();
        ++m_depth;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            Io& io = *polled[i];
            if (fds[i].revents != 0 && !io.Dead)
                io.Callback(m_api.get(), reinterpret_cast<pa_io_event*>(&io), io.Fd,
                            IoEvents(fds[i].revents), io.UserData);
        }
        RunDueTimers();
        --m_depth;
    }
}

void PulseLoop::Iterate() {
    if (m_depth > 0) return;  // it runs once the library's callbacks have returned
    AfterCallbacks();
}

void PulseLoop::FireIo(Io& io, int happened) {
    if (io.Dead) return;
    // Called from the notifier's signal: the notifier must outlive it, even if the library
    // frees the event meanwhile.
    ++io.Firing;
    ++m_depth;
    io.Callback(m_api.get(), reinterpret_cast<pa_io_event*>(&io), io.Fd,
                pa_io_event_flags_t(happened), io.UserData);
    --m_depth;
    AfterCallbacks();
    --io.Firing;
    // Freed meanwhile: it goes at the event loop's next pass.
    if (io.Dead && !m_deferred.isActive()) m_deferred.start(0);
}

void PulseLoop::ScheduleDeferred() {
    // Inside the library's callbacks it runs when they return; outside, at the event loop's
    // next pass (or sooner, with Iterate).
    if (m_depth == 0 && !m_deferred.isActive()) m_deferred.start(0);
}

void PulseLoop::AfterCallbacks() {
    if (m_depth > 0) return;
    ++m_depth;
    RunDeferred();
    --m_depth;
    Sweep();
    Rearm();
}

void PulseLoop::RunDeferred() {
    for (int round = 0; round < kDeferRounds; ++round) {
        bool ran = false;
        // By index: the callbacks may add deferred work of their own.
        for (std::size_t i = 0; i < m_defers.size(); ++i) {
            Defer& defer = *m_defers[i];
            if (defer.Dead || !defer.Enabled) continue;
            defer.Callback(m_api.get(), reinterpret_cast<pa_defer_event*>(&defer), defer.UserData);
            ran = true;
        }
        if (!ran) {
            m_deferred.stop();
            return;
        }
    }
    if (!m_deferred.isActive()) m_deferred.start(0);
}

void PulseLoop::RunDueTimers() {
    timeval now{};
    pa_gettimeofday(&now);
    for (std::size_t i = 0; i < m_times.size(); ++i) {
        Time& time = *m_times[i];
        if (time.Dead || !time.Due || pa_timeval_cmp(&*time.Due, &now) > 0) continue;
        // Like the library's own loop: a timer is disabled as it runs, and set again if wanted.
        const timeval due = *time.Due;
        time.Due.reset();
        time.Callback(m_api.get(), reinterpret_cast<pa_time_event*>(&time), &due, time.UserData);
    }
}

void PulseLoop::Rearm() {
    if (m_depth > 0) return;
    const Time* earliest = nullptr;
    for (const auto& time : m_times) {
        if (time->Due && (earliest == nullptr || pa_timeval_cmp(&*time->Due, &*earliest->Due) < 0))
            earliest = time.get();
    }
    if (earliest == nullptr) {
        m_timer.stop();
        return;
    }
    const int ms = int(std::min<qint64>((UsUntil(*earliest->Due) + 999) / 1000, 24 * 3600 * 1000));
    if (m_timer.isActive() && std::abs(m_timer.remainingTime() - ms) <= 1) return;
    m_timer.start(ms);
}

void PulseLoop::Sweep() {
    if (m_depth > 0) return;
    // Taken out first: a destroy callback may call the loop again.
    const auto takeDead = [](auto& events, auto canGo) {
        std::remove_reference_t<decltype(events)> dead;
        for (auto& event : events) {
            if (event->Dead && canGo(*event)) dead.push_back(std::move(event));
        }
        std::erase(events, nullptr);
        return dead;
    };
    // An event whose notifier's signal runs goes once it has returned.
    const auto ios = takeDead(m_ios, [](const Io& io) { return io.Firing == 0; });
    const auto times = takeDead(m_times, [](const Time&) { return true; });
    const auto defers = takeDead(m_defers, [](const Defer&) { return true; });
    for (const auto& io : ios) {
        if (io->Destroy != nullptr)
            io->Destroy(m_api.get(), reinterpret_cast<pa_io_event*>(io.get()), io->UserData);
    }
    for (const auto& time : times) {
        if (time->Destroy != nullptr)
            time->Destroy(m_api.get(), reinterpret_cast<pa_time_event*>(time.get()),
                          time->UserData);
    }
    for (const auto& defer : defers) {
        if (defer->Destroy != nullptr)
            defer->Destroy(m_api.get(), reinterpret_cast<pa_defer_event*>(defer.get()),
                           defer->UserData);
    }
}

}  // namespace parlovox::audio
