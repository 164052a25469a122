#include "platform/timer/qt/QtClock.h"

#include <QTimer>

namespace parlovox::platform {
namespace {

class QtTimer final : public Timer {
public:
    QtTimer(int intervalMs, std::function<void()> tick) {
        m_timer.setInterval(intervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(tick));
    }
    void SetEnabled(bool on) override {
        if (on && !m_timer.isActive()) m_timer.start();
        if (!on) m_timer.stop();
    }
    bool Enabled() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

}  // namespace

std::unique_ptr<Timer> QtClock::CreateTimer(const QString&, int intervalMs,
                                            std::function<void()> tick) {
    return std::make_unique<QtTimer>(intervalMs, std::move(tick));
}

}  // namespace parlovox::platform
