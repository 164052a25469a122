#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include <poll.h>

struct pa_mainloop;
struct pa_mainloop_api;
class QSocketNotifier;

namespace parlovox::audio {

/// PulseAudio's own main loop, run on the Qt event loop of the thread that makes it: after each
/// of its iterations the descriptors it waits on are watched with socket notifiers, and its next
/// timeout with a timer, and any of them runs the next iteration. The library's callbacks thus
/// come on this thread, between the program's other events, with no thread of its own to wake.
/// Before Attach, RunUntil runs it alone, blocking the thread (to connect within a deadline).
class PulseLoop {
public:
    PulseLoop();
    ~PulseLoop();
    PulseLoop(const PulseLoop&) = delete;
    PulseLoop& operator=(const PulseLoop&) = delete;

    [[nodiscard]] pa_mainloop_api* Api() const;
    /// Runs iterations until `done` says so or `milliseconds` have passed; whether it is done.
    bool RunUntil(const std::function<bool()>& done, int milliseconds);
    /// From now on the event loop runs it.
    void Attach();
    /// Runs one iteration now (after calls that queue work for the server), unless one runs.
    void Iterate();

private:
    static int Poll(pollfd* fds, unsigned long count, int timeout, void* self);
    void Watch();

    pa_mainloop* m_loop = nullptr;
    bool m_attached = false;
    bool m_iterating = false;
    bool m_polled = false;     // the iteration looked at the descriptors
    qint64 m_deadlineMs = -1;  // while RunUntil runs
    std::vector<pollfd> m_wanted;
    int m_wantedTimeout = -1;
    std::vector<pollfd> m_watched;
    std::vector<std::unique_ptr<QSocketNotifier>> m_notifiers;
    QTimer m_timer;
};

}  // namespace parlovox::audio
