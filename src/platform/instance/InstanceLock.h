#pragma once

#include <functional>

namespace parlovox::platform {

/// Tells whether another copy of the program runs for this user.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    /// True when another copy holds the lock. Otherwise this copy takes it and keeps it
    /// for the rest of its life.
    [[nodiscard]] virtual bool AnotherCopyRunning() = 0;
    /// Asks the copy that holds the lock to come to the front; nothing when it cannot be
    /// reached. Waits briefly at most.
    virtual void CallRunningCopy() {}
    /// What this copy does, from the event loop, when another copy calls it; it can be called
    /// once it holds the lock.
    virtual void SetOnCalled(std::function<void()> onCalled) { (void)onCalled; }
};

}  // namespace parlovox::platform
