#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace parlovox::platform {

/// A repeating timer. Switching on a timer that is on changes nothing; it fires every
/// interval, counted from when it was switched on.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetEnabled(bool on) = 0;
    [[nodiscard]] virtual bool Enabled() const = 0;
    /// From now on it fires every `ms`; a timer that is on next fires `ms` after this call
    /// (it may be called from its own tick).
    virtual void SetInterval(int ms) = 0;
    /// Its next ticks would change nothing until Wake (or until it is switched on again): a
    /// real timer may stop firing meanwhile, so that an idle program does not wake up. It stays
    /// enabled. A timer that keeps firing is right too (ticks that change nothing).
    virtual void Park() {}
    virtual void Wake() {}
};

/// Makes timers: real ones in the program, virtual ones in the tests and the scenario runner.
class Clock {
public:
    virtual ~Clock() = default;
    /// name identifies the timer (for traces); tick runs at every interval while it is on.
    [[nodiscard]] virtual std::unique_ptr<Timer> CreateTimer(const QString& name, int intervalMs,
                                                             std::function<void()> tick) = 0;
};

}  // namespace parlovox::platform
