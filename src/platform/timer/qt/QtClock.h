#pragma once

#include "platform/timer/Clock.h"

namespace parlovox::platform {

/// Timers on the Qt event loop.
class QtClock final : public Clock {
public:
    std::unique_ptr<Timer> CreateTimer(const QString& name, int intervalMs,
                                       std::function<void()> tick) override;
};

}  // namespace parlovox::platform
