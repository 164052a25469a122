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
