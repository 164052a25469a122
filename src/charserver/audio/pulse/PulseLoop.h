#pragma once

#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

struct pa_mainloop_api;

namespace parlovox::audio {

/// The main loop that PulseAudio's library runs on, made of the Qt event loop of the thread that
/// makes it: a descriptor the library watches is a socket notifier, its timers are one Qt timer
/// set for the earliest, and its deferred work runs once the event loop comes back to it (or at
/// once with Iterate). The library's callbacks come on this thread, between the program's other
/// events, with nothing to wake: no thread of its own, and no wake-up pipe written on every
/// change.
///
/// RunUntil runs the library alone, blocking the thread, until it is done (to connect within a
/// deadline); the program's other events wait meanwhile.
class PulseLoop {
public:
    PulseLoop();
    /// Runs the destroy callbacks the library set on what is still registered.
    ~PulseLoop();
    PulseLoop(const PulseLoop&) = delete;
    PulseLoop& operator=(const PulseLoop&) = delete;

    [[nodiscard]] pa_mainloop_api* Api();
    /// Runs the library's events until `done` says so or `milliseconds` have passed; whether it
    /// is done.
    bool RunUntil(const std::function<bool()>& done, int milliseconds);
    /// Runs the deferred work now (after calls that queue work for the server).
    void Iterate();

    struct Io;
    struct Time;
    struct Defer;

private:
    friend struct LoopApi;

    void FireIo(Io& io, int happened);
    void ScheduleDeferred();
    void RunDeferred();
    void RunDueTimers();
    /// Sets the timer for the earliest timer of the library.
    void Rearm();
    /// Frees what the library freed, once no callback of it runs.
    void Sweep();
    void AfterCallbacks();

    std::unique_ptr<pa_mainloop_api> m_api;
    std::vector<std::unique_ptr<Io>> m_ios;
    std::vector<std::unique_ptr<Time>> m_times;
    std::vector<std::unique_ptr<Defer>> m_defers;
    int m_depth = 0;  // callbacks of the library running
    QTimer m_timer;
    QTimer m_deferred;
};

}  // namespace parlovox::audio
