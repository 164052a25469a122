#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace parlovox::http {

/// How long an exchange waits for the web site: a countdown that the exchange starts, counts
/// afresh and stops. It may be a QTimer or a timer of the program's own clock.
class AnswerWait {
public:
    virtual ~AnswerWait() = default;
    /// Counts the whole wait afresh from now.
    virtual void Restart() = 0;
    virtual void Stop() = 0;
};

/// Makes an exchange's wait; the wait calls runOut when it is over.
using AnswerWaitFactory = std::function<std::unique_ptr<AnswerWait>(std::function<void()> runOut)>;

/// A wait of the given length on a QTimer.
[[nodiscard]] AnswerWaitFactory TimerWait(std::chrono::milliseconds length);

}  // namespace parlovox::http
