#pragma once

#include "charserver/speech/Synthesizer.h"
#include "platform/PlatformError.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace parlovox::test {

/// A speech engine that speaks every character as 10 ms of a square wave, in blocks of 10 ms, on
/// a worker of its own as real engines do; each word is reported with the block it starts in.
/// It speaks English and German, or the languages it is given. Cancel is looked at between
/// blocks.
class FakeSynthesizer final : public speech::Synthesizer {
public:
    static constexpr int Rate = 16000;
    static constexpr int BlockFrames = Rate / 100;

    /// A kind whose engines are FakeSynthesizers; `startFails` makes every start throw.
    static speech::SynthesizerKind Kind(bool startFails = false,
                                        QList<qint16> languages = {1033, 1031}) {
        speech::SynthesizerKind kind;
        kind.Name = QStringLiteral("fake");
        kind.SampleRate = Rate;
        kind.Start = [startFails, languages]() -> std::unique_ptr<speech::Synthesizer> {
            if (startFails) throw platform::PlatformError("no voices installed");
            return std::make_unique<FakeSynthesizer>(languages);
        };
        kind.EstimateUs = [](const speech::Voice&, const QString& text, int speedPercent) {
            return qint64(text.size()) * 10'000 * 100 / std::max(speedPercent, 1);
        };
        return kind;
    }

    explicit FakeSynthesizer(QList<qint16> languages = {1033, 1031})
        : m_languages(std::move(languages)),
          m_worker([this](std::stop_token stop) { Run(stop); }) {}
    ~FakeSynthesizer() override {
        m_worker.request_stop();
        m_wake.notify_all();
        m_worker.join();
        // Whatever was still queued ends as cancelled, as the contract asks.
        for (auto& request : m_queue)
            request.second.Callbacks.End(request.first, speech::EndReason::Cancelled);
    }
    FakeSynthesizer(const FakeSynthesizer&) = delete;
    FakeSynthesizer& operator=(const FakeSynthesizer&) = delete;

    [[nodiscard]] int SampleRate() const override { return Rate; }
    speech::RequestId Speak(speech::SpeechRequest request) override {
        const std::scoped_lock lock(m_mutex);
        const speech::RequestId id = ++m_last;
        m_queue.emplace_back(id, std::move(request));
        m_wake.notify_all();
        return id;
    }
    void Cancel(speech::RequestId id) override {
        const std::scoped_lock lock(m_mutex);
        m_cancelled.push_back(id);
    }
    [[nodiscard]] bool Available(qint16 languageId) const override {
        return m_languages.contains(languageId);
    }
    /// Two voices a language it speaks: "low" and "high".
    [[nodiscard]] QList<speech::VoiceInfo> Voices(qint16 languageId) const override {
        if (!Available(languageId)) return {};
        return {{QStringLiteral("low"), QStringLiteral("low voice")},
                {QStringLiteral("high"), QStringLiteral("high voice")}};
    }
    [[nodiscard]] QString VoiceFor(const speech::Voice& voice, const QString& name) const override {
        if (!Available(voice.LanguageId)) return {};
        if (name == QLatin1String("low") || name == QLatin1String("high")) return name;
        return voice.Sex == speech::Gender::Female ? QStringLiteral("high") : QStringLiteral("low");
    }
    void SetSpeedFactor(int percent) override { m_speed = std::clamp(percent, 50, 200); }

private:
    bool Cancelled(speech::RequestId id) {
        const std::scoped_lock lock(m_mutex);
        return std::ranges::find(m_cancelled, id) != m_cancelled.end();
    }

    void Run(std::stop_token stop) {
        while (true) {
            std::pair<speech::RequestId, speech::SpeechRequest> next;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, stop, [this] { return !m_queue.empty(); });
                if (stop.stop_requested()) return;
                next = std::move(m_queue.front());
                m_queue.pop_front();
            }
            Perform(next.first, next.second, stop);
        }
    }

    void Perform(speech::RequestId id, const speech::SpeechRequest& request,
                 const std::stop_token& stop) {
        const speech::SpeechCallbacks& calls = request.Callbacks;
        if (!Available(request.Voice.LanguageId)) {
            calls.End(id, speech::EndReason::Failed);
            return;
        }
        const QString& text = request.Text;
        const qsizetype blocks = text.size() * 100 / m_speed.load();
        std::vector<qint16> block(BlockFrames);
        for (int i = 0; i < BlockFrames; ++i)
            block[size_t(i)] = (i / 20) % 2 == 0 ? 6000 : -6000;
        for (qsizetype b = 0; b < blocks; ++b) {
            if (stop.stop_requested() || Cancelled(id)) {
                calls.End(id, speech::EndReason::Cancelled);
                return;
            }
            calls.Audio(id, block);
            // The words that start in this block: a word starts after a space.
            const qsizetype first = b * m_speed.load() / 100;
            const qsizetype last = (b + 1) * m_speed.load() / 100;
            for (qsizetype c = first; c < last && c < text.size(); ++c) {
                if (text[c].isSpace() || (c > 0 && !text[c - 1].isSpace())) continue;
                qsizetype end = c;
                while (end < text.size() && !text[end].isSpace())
                    ++end;
                if (calls.Word) calls.Word(id, {c, end - c, b * BlockFrames});
            }
        }
        calls.End(id, speech::EndReason::Done);
    }

    const QList<qint16> m_languages;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<std::pair<speech::RequestId, speech::SpeechRequest>> m_queue;
    std::vector<speech::RequestId> m_cancelled;
    speech::RequestId m_last = 0;
    std::atomic<int> m_speed{100};
    std::jthread m_worker;  ///< last, so that it starts after everything it uses
};

}  // namespace parlovox::test
