#include "charserver/speech/SynthesisWorker.h"

#include <algorithm>
#include <optional>

namespace parlovox::speech {

namespace {

std::atomic<RequestId> g_lastRequestId{0};

template <typename Function, typename... Args>
void Call(const Function& function, Args&&... args) {
    if (function) function(std::forward<Args>(args)...);
}

}  // namespace

SynthesisWorker::SynthesisWorker(Perform perform)
    : m_perform(std::move(perform)), m_worker([this](std::stop_token stop) { Run(stop); }) {}

SynthesisWorker::~SynthesisWorker() {
    m_worker.request_stop();
    {
        const std::lock_guard lock(m_mutex);
        m_cancelCurrent.store(true);
    }
    m_worker.join();
}

RequestId SynthesisWorker::Speak(SpeechRequest request) {
    const RequestId id = ++g_lastRequestId;
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(Queued{id, std::move(request)});
    }
    m_wake.notify_one();
    return id;
}

void SynthesisWorker::Cancel(RequestId id) {
    {
        const std::lock_guard lock(m_mutex);
        if (id == 0) return;
        if (id == m_current) {
            m_cancelCurrent.store(true);
            return;
        }
        const auto found =
            std::ranges::find_if(m_queue, [id](const Queued& queued) { return queued.Id == id; });
        if (found == m_queue.end()) return;
        m_cancelled.push_back(std::move(*found));
        m_queue.erase(found);
    }
    m_wake.notify_one();
}

void SynthesisWorker::Run(std::stop_token stop) {
    for (;;) {
        std::vector<Queued> cancelled;
        std::optional<Queued> next;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, stop, [this] { return !m_queue.empty() || !m_cancelled.empty(); });
            cancelled.swap(m_cancelled);
            if (stop.stop_requested()) {
                std::ranges::move(m_queue, std::back_inserter(cancelled));
                m_queue.clear();
            } else if (!m_queue.empty()) {
                next.emplace(std::move(m_queue.front()));
                m_queue.pop_front();
                m_current = next->Id;
                m_cancelCurrent.store(false);
            }
        }
        for (const Queued& queued : cancelled)
            EndRequest(queued.Request, queued.Id, EndReason::Cancelled);
        if (next) {
            m_perform(next->Id, next->Request);
            const std::lock_guard lock(m_mutex);
            m_current = 0;
        } else if (stop.stop_requested()) {
            return;
        }
    }
}

RequestDelivery::RequestDelivery(RequestId id, const SpeechCallbacks& callbacks, int requestVolume,
                                 const std::atomic<int>* engineVolume)
    : m_id(id),
      m_callbacks(callbacks),
      m_requestVolume(std::clamp(requestVolume, 0, 100)),
      m_engineVolume(engineVolume) {}

void RequestDelivery::Audio(std::span<const qint16> samples) {
    if (samples.empty()) return;
    const int engine = m_engineVolume != nullptr ? std::clamp(m_engineVolume->load(), 0, 100) : 100;
    const int volume = m_requestVolume * engine;  // out of 100 * 100
    if (volume == 100 * 100) {
        Call(m_callbacks.Audio, m_id, samples);
    } else {
        m_scaled.resize(samples.size());
        std::ranges::transform(samples, m_scaled.begin(), [volume](qint16 sample) {
            return static_cast<qint16>(sample * volume / (100 * 100));
        });
        Call(m_callbacks.Audio, m_id, std::span<const qint16>(m_scaled));
    }
    m_delivered += qint64(samples.size());
}

void RequestDelivery::Word(qsizetype offset, qsizetype length, qint64 sample) {
    m_lastWord = std::clamp(sample, m_lastWord, m_delivered);
    Call(m_callbacks.Word, m_id, WordEvent{offset, length, m_lastWord});
}

void RequestDelivery::Phoneme(const QByteArray& name, MouthShape mouth, qint64 sample) {
    m_lastPhoneme = std::clamp(sample, m_lastPhoneme, m_delivered);
    Call(m_callbacks.Phoneme, m_id, PhonemeEvent{name, mouth, m_lastPhoneme});
}

}  // namespace parlovox::speech
