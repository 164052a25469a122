#include "platform/timer/qt/QtClock.h"

#include <QTimer>

namespace parlovox::platform {
namespace {

class QtTimer final : public Timer {
public:
    QtTimer(int intervalMs, std::function<void()> tick) {
        m_timer.setInterval(intervalMs);
        // Within 5% of the interval is exact enough for reading, animating and following, and
        // lets the event loop serve the timers that are due about together in one wake-up.
        m_timer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(tick));
    }
    void SetEnabled(bool on) override {
        if (on && m_parked) {
            Wake();
            return;
        }
        if (on && !m_timer.isActive()) m_timer.start();
        if (!on) m_timer.stop();
        m_parked = false;
    }
    bool Enabled() const override { return m_timer.isActive() || m_parked; }
    void SetInterval(int ms) override { m_timer.setInterval(ms); }  // restarts a running timer
    void Park() override {
        if (!m_timer.isActive()) return;
        m_timer.stop();
        m_parked = true;
    }
    void Wake() override {
        if (!m_parked) return;
        m_parked = false;
        m_timer.start();
    }

private:
    QTimer m_timer;
    bool m_parked = false;
};

}  // namespace

std::unique_ptr<Timer> QtClock::CreateTimer(const QString&, int intervalMs,
                                            std::function<void()> tick) {
    return std::make_unique<QtTimer>(intervalMs, std::move(tick));
}

}  // namespace parlovox::platform
