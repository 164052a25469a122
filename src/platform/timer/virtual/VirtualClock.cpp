#include "platform/timer/virtual/VirtualClock.h"

#include <limits>

namespace parlovox::platform {

class VirtualClock::VTimer final : public Timer {
public:
    VTimer(VirtualClock& clock, QString name, int intervalMs, std::function<void()> tick)
        : m_clock(&clock),
          m_name(std::move(name)),
          m_interval(qMax(1, intervalMs)),
          m_tick(std::move(tick)) {
        m_clock->m_timers.append(this);
    }
    ~VTimer() override {
        if (m_clock != nullptr) m_clock->m_timers.removeOne(this);
    }
    VTimer(const VTimer&) = delete;
    VTimer& operator=(const VTimer&) = delete;

    void SetEnabled(bool on) override {
        if (m_clock == nullptr) return;
        if (on && !m_on) m_next = m_clock->m_now + m_interval;
        m_on = on;
        m_parked = false;
        if (m_clock->OnSwitch) m_clock->OnSwitch(m_name, on);
    }
    bool Enabled() const override { return m_on; }
    void SetInterval(int ms) override {
        m_interval = qMax(1, ms);
        if (m_on && m_clock != nullptr) m_next = m_clock->m_now + m_interval;
    }
    void Park() override { m_parked = m_on; }
    void Wake() override { m_parked = false; }
    [[nodiscard]] bool IsParked() const { return m_parked; }
    [[nodiscard]] const QString& Name() const { return m_name; }

    void Detach() { m_clock = nullptr; }
    qint64 Next() const { return m_on ? m_next : std::numeric_limits<qint64>::max(); }
    void Fire() {
        m_next += m_interval;
        m_tick();
    }

private:
    VirtualClock* m_clock;
    QString m_name;
    int m_interval;
    std::function<void()> m_tick;
    bool m_on = false;
    bool m_parked = false;
    qint64 m_next = 0;
};

bool VirtualClock::Parked(const QString& name) const {
    for (const VTimer* timer : m_timers)
        if (timer->Name() == name) return timer->IsParked();
    return false;
}

VirtualClock::VirtualClock() = default;

VirtualClock::~VirtualClock() {
    for (VTimer* timer : m_timers)
        timer->Detach();
}

std::unique_ptr<Timer> VirtualClock::CreateTimer(const QString& name, int intervalMs,
                                                 std::function<void()> tick) {
    return std::make_unique<VTimer>(*this, name, intervalMs, std::move(tick));
}

void VirtualClock::Advance(qint64 ms) {
    const qint64 end = m_now + qMax<qint64>(0, ms);
    while (true) {
        VTimer* due = nullptr;
        for (VTimer* timer : m_timers) {
            if (timer->Next() <= end && (due == nullptr || timer->Next() < due->Next()))
                due = timer;
        }
        if (due == nullptr) break;
        m_now = due->Next();
        due->Fire();  // may switch timers, or destroy others; the list is searched afresh
    }
    m_now = end;
}

}  // namespace parlovox::platform
