#pragma once

#include "charserver/speech/SpeechTypes.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace parlovox::speech {

/// The worker thread of an engine and its queue of requests: requests are performed one after
/// the other in the order they were made, Speak and Cancel return at once, and every End comes
/// exactly once (see Synthesizer).
///
/// The engine performs a request in its Perform function, on the worker, and looks at
/// CancelRequested() between blocks; Perform calls End itself. A request cancelled before it
/// starts, or still queued when the worker ends, ends as cancelled without Perform.
///
/// The destructor asks the request being performed to stop, ends the queued ones and joins the
/// worker; an engine declares its worker after everything Perform uses, so that it goes first.
class SynthesisWorker {
public:
    using Perform = std::function<void(RequestId, const SpeechRequest&)>;

    explicit SynthesisWorker(Perform perform);
    ~SynthesisWorker();
    SynthesisWorker(const SynthesisWorker&) = delete;
    SynthesisWorker& operator=(const SynthesisWorker&) = delete;

    /// Queues a request and returns its id (unique in the process, never 0).
    RequestId Speak(SpeechRequest request);
    /// Stops the request being performed, or takes a queued one from the queue.
    void Cancel(RequestId id);
    /// Whether the request being performed should stop.
    [[nodiscard]] bool CancelRequested() const { return m_cancelCurrent.load(); }

private:
    struct Queued {
        RequestId Id = 0;
        SpeechRequest Request;
    };

    void Run(std::stop_token stop);

    Perform m_perform;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Queued> m_queue;       ///< waiting to be spoken
    std::vector<Queued> m_cancelled;  ///< taken from the queue; their End is still due
    RequestId m_current = 0;          ///< being spoken, 0 for none
    std::atomic<bool> m_cancelCurrent{false};

    std::jthread m_worker;  ///< last, so that it starts after everything it uses
};

/// Calls a request's End, when it has one.
inline void EndRequest(const SpeechRequest& request, RequestId id, EndReason reason) {
    if (request.Callbacks.End) request.Callbacks.End(id, reason);
}

/// Hands one request's audio and events to its callbacks: scales the audio to the request's
/// volume and keeps event times inside the audio delivered so far, never going back.
class RequestDelivery {
public:
    /// Volumes in percent: the request's, and the engine's (read for every block; none: full).
    RequestDelivery(RequestId id, const SpeechCallbacks& callbacks, int requestVolume,
                    const std::atomic<int>* engineVolume = nullptr);

    void Audio(std::span<const qint16> samples);
    void Word(qsizetype offset, qsizetype length, qint64 sample);
    void Phoneme(const QByteArray& name, MouthShape mouth, qint64 sample);

    /// Samples delivered so far.
    [[nodiscard]] qint64 Delivered() const { return m_delivered; }

private:
    const RequestId m_id;
    const SpeechCallbacks& m_callbacks;
    const int m_requestVolume;
    const std::atomic<int>* m_engineVolume;
    qint64 m_delivered = 0;
    qint64 m_lastWord = 0;
    qint64 m_lastPhoneme = 0;
    std::vector<qint16> m_scaled;
};

}  // namespace parlovox::speech
