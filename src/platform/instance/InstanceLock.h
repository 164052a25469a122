#pragma once

namespace parlovox::platform {

/// Tells whether another copy of the program runs for this user.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    /// True when another copy holds the lock. Otherwise this copy takes it and keeps it
    /// for the rest of its life.
    [[nodiscard]] virtual bool AnotherCopyRunning() = 0;
};

}  // namespace parlovox::platform
