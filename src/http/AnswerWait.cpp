#include "http/AnswerWait.h"

#include <QTimer>

namespace parlovox::http {
namespace {

class QtAnswerWait final : public AnswerWait {
public:
    QtAnswerWait(std::chrono::milliseconds length, std::function<void()> runOut) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(length);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(runOut));
    }

    void Restart() override { m_timer.start(); }
    void Stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

}  // namespace

AnswerWaitFactory TimerWait(std::chrono::milliseconds length) {
    return [length](std::function<void()> runOut) -> std::unique_ptr<AnswerWait> {
        return std::make_unique<QtAnswerWait>(length, std::move(runOut));
    };
}

}  // namespace parlovox::http
