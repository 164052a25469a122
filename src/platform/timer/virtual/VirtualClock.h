#pragma once

#include "platform/timer/Clock.h"

#include <QList>

#include <functional>

namespace parlovox::platform {

/// Time that moves only when told. Advance(ms) fires every timer that is on at each multiple
/// of its interval since it was switched on, in time order (timers due at the same moment in
/// the order they were made).
class VirtualClock final : public Clock {
public:
    VirtualClock();
    ~VirtualClock() override;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    std::unique_ptr<Timer> CreateTimer(const QString& name, int intervalMs,
                                       std::function<void()> tick) override;

    void Advance(qint64 ms);
    [[nodiscard]] qint64 Now() const { return m_now; }

    /// Whether the program has parked the timer of this name (see Timer::Park). A parked
    /// virtual timer fires all the same: its ticks change nothing.
    [[nodiscard]] bool Parked(const QString& name) const;

    /// Called whenever the program switches a timer, on or off, even when nothing changes.
    std::function<void(const QString& name, bool on)> OnSwitch;

private:
    class VTimer;
    friend class VTimer;
    qint64 m_now = 0;
    QList<VTimer*> m_timers;  // not owned: each timer removes itself when destroyed
};

}  // namespace parlovox::platform
