#pragma once

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace parlovox::test {

/// Runs the event loop until a condition holds, without sleeping: whatever may change the
/// condition calls Poke(), which ends the wait as soon as it holds. A time limit only guards
/// against a test that would hang.
class EventWaiter {
public:
    /// True when done() holds, at once or before the limit.
    bool RunUntil(std::function<bool()> done,
                  std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        if (done()) return true;
        QEventLoop loop;
        m_done = std::move(done);
        m_loop = &loop;
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
        const bool result = m_done();
        m_done = {};
        return result;
    }

    /// Something the condition looks at may have changed.
    void Poke() {
        if (m_loop != nullptr && m_done && m_done()) m_loop->quit();
    }

private:
    QEventLoop* m_loop = nullptr;
    std::function<bool()> m_done;
};

}  // namespace parlovox::test
