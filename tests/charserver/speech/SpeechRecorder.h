#pragma once

#include "charserver/speech/SpeechTypes.h"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <vector>

namespace parlovox::test {

/// What one request reported, in the order it came.
struct SpeechRecording {
    std::vector<qint16> Pcm;
    std::vector<size_t> Blocks;  ///< the size of each audio block
    std::vector<speech::WordEvent> Words;
    std::vector<speech::PhonemeEvent> Phonemes;
    std::optional<speech::EndReason> End;
    int EndCalls = 0;
    bool EventAfterEnd = false;
};

/// Records a request's callbacks from the worker thread, and lets the test wait for them
/// without sleeping: every wait ends as soon as its condition holds, or after a bound.
class SpeechRecorder {
public:
    /// Runs on the worker thread after each audio block is recorded.
    std::function<void(speech::RequestId)> AfterBlock;

    speech::SpeechCallbacks Callbacks() {
        speech::SpeechCallbacks callbacks;
        callbacks.Audio = [this](speech::RequestId id, std::span<const qint16> block) {
            Update([&] {
                m_recording.EventAfterEnd |= m_recording.End.has_value();
                m_recording.Pcm.insert(m_recording.Pcm.end(), block.begin(), block.end());
                m_recording.Blocks.push_back(block.size());
            });
            if (AfterBlock) AfterBlock(id);
        };
        callbacks.Word = [this](speech::RequestId, const speech::WordEvent& word) {
            Update([&] {
                m_recording.EventAfterEnd |= m_recording.End.has_value();
                m_recording.Words.push_back(word);
            });
        };
        callbacks.Phoneme = [this](speech::RequestId, const speech::PhonemeEvent& phoneme) {
            Update([&] {
                m_recording.EventAfterEnd |= m_recording.End.has_value();
                m_recording.Phonemes.push_back(phoneme);
            });
        };
        callbacks.End = [this](speech::RequestId, speech::EndReason reason) {
            Update([&] {
                m_recording.End = reason;
                ++m_recording.EndCalls;
            });
        };
        return callbacks;
    }

    /// True when the condition on the recording holds before the bound.
    bool WaitUntil(const std::function<bool(const SpeechRecording&)>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return done(m_recording); });
    }
    bool WaitEnd() {
        return WaitUntil([](const SpeechRecording& r) { return r.End.has_value(); });
    }
    bool WaitBlocks(size_t count) {
        return WaitUntil([count](const SpeechRecording& r) { return r.Blocks.size() >= count; });
    }
    [[nodiscard]] SpeechRecording Snapshot() {
        const std::lock_guard lock(m_mutex);
        return m_recording;
    }

private:
    template <typename Change>
    void Update(Change&& change) {
        {
            const std::lock_guard lock(m_mutex);
            change();
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    SpeechRecording m_recording;
};

/// One engine per test, and a recorder per request: the fixture of an engine's tests.
template <typename Engine>
class EngineFixture : public ::testing::Test {
protected:
    SpeechRecording SpeakAndWait(speech::SpeechRequest request) {
        SpeechRecorder& recorder = m_recorders.emplace_back();
        request.Callbacks = recorder.Callbacks();
        m_engine.Speak(std::move(request));
        EXPECT_TRUE(recorder.WaitEnd()) << "no end within the bound";
        return recorder.Snapshot();
    }
    SpeechRecording SpeakAndWait(const QString& text, speech::Voice voice = {}, QString name = {}) {
        speech::SpeechRequest request;
        request.Text = text;
        request.Voice = voice;
        request.VoiceName = std::move(name);
        return SpeakAndWait(std::move(request));
    }
    /// A request whose callbacks go to a new recorder.
    std::pair<speech::SpeechRequest, SpeechRecorder*> Recorded(const QString& text) {
        SpeechRecorder& recorder = m_recorders.emplace_back();
        speech::SpeechRequest request;
        request.Text = text;
        request.Callbacks = recorder.Callbacks();
        return {std::move(request), &recorder};
    }

    std::list<SpeechRecorder> m_recorders;  // outlives the engine, whose worker calls them
    Engine m_engine;
};

}  // namespace parlovox::test
