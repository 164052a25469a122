#pragma once

#include "charserver/audio/pulse/PulseLoop.h"

#include <QTimer>

#include <functional>

struct pa_context;

namespace parlovox::audio {

/// Asks whether a PulseAudio server answers, without blocking: a connection is made on the Qt
/// event loop of the thread that makes the probe, and `done` is called once, on that thread,
/// with the answer (false when no server is there, it refuses, or it says nothing within a few
/// seconds). The probe must not be destroyed inside `done`; destroying it earlier cancels it.
class PulseProbe {
public:
    explicit PulseProbe(std::function<void(bool answered)> done);
    ~PulseProbe();
    PulseProbe(const PulseProbe&) = delete;
    PulseProbe& operator=(const PulseProbe&) = delete;

private:
    void Finish(bool answered);

    std::function<void(bool)> m_done;
    PulseLoop m_loop;
    pa_context* m_context = nullptr;
    QTimer m_deadline;
    bool m_finished = false;
};

}  // namespace parlovox::audio
