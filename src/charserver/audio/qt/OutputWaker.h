#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <mutex>

namespace parlovox::audio {

/// Hands "a stream has sound" from the mixer's writing threads to an output's thread (the
/// thread of `target`), until the output goes: an output that rests in silence takes up its
/// work again.
class OutputWaker {
public:
    explicit OutputWaker(QObject* target) : m_target(target) {}

    void Wake(const std::function<void()>& feed) {
        // One wake at a time: the feed it runs takes everything written so far.
        if (m_posted.exchange(true)) return;
        const std::scoped_lock lock(m_lock);
        if (m_target == nullptr) return;
        QMetaObject::invokeMethod(
            m_target,
            [this, feed] {
                m_posted = false;
                feed();
            },
            Qt::QueuedConnection);
    }
    /// No wake reaches the output any more (it is going).
    void Detach() {
        const std::scoped_lock lock(m_lock);
        m_target = nullptr;
    }

private:
    std::mutex m_lock;
    QObject* m_target;
    std::atomic<bool> m_posted = false;
};

}  // namespace parlovox::audio
