#include "charserver/voice/EngineLineSpeaker.h"

#include "platform/PlatformError.h"

#include "charserver/audio/AudioStream.h"
#include "charserver/audio/PcmFormat.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace parlovox::platform {

/// The streams of the lines being made, by request; the callbacks run on the engine's worker.
class EngineLineSpeaker::Lines {
public:
    /// Starts a request and registers its stream under the same lock that its end takes, so
    /// that a line that ends at once is not left registered.
    speech::RequestId Start(speech::Synthesizer& engine, speech::SpeechRequest request,
                            std::weak_ptr<audio::AudioStream> stream) {
        const std::scoped_lock lock(m_lock);
        const speech::RequestId id = engine.Speak(std::move(request));
        m_streams.emplace(id, std::move(stream));
        return id;
    }
    void Remove(speech::RequestId id) {
        const std::scoped_lock lock(m_lock);
        m_streams.erase(id);
    }
    /// Cancels the stream of one line, or of every line when id is 0.
    void CancelStreams(speech::RequestId id) {
        std::vector<std::shared_ptr<audio::AudioStream>> streams;
        {
            const std::scoped_lock lock(m_lock);
            for (const auto& [line, stream] : m_streams) {
                if (id != 0 && line != id) continue;
                if (auto live = stream.lock()) streams.push_back(std::move(live));
            }
        }
        for (const auto& stream : streams)
            stream->Cancel();
    }

private:
    std::mutex m_lock;
    std::unordered_map<speech::RequestId, std::weak_ptr<audio::AudioStream>> m_streams;
};

namespace {

speech::Voice VoiceOf(const SpokenLine& line) {
    speech::Voice voice;
    voice.LanguageId = line.Language;
    voice.Speed = qint32(std::min<quint32>(line.Voice.Speed, 10000));
    voice.Pitch = line.Voice.Pitch;
    voice.Sex = line.Voice.Gender == 1   ? speech::Gender::Female
                : line.Voice.Gender == 2 ? speech::Gender::Male
                                         : speech::Gender::Neutral;
    voice.Age = qint16(std::min<quint16>(line.Voice.Age, 200));
    return voice;
}

}  // namespace

EngineLineSpeaker::EngineLineSpeaker(speech::SynthesizerKind kind, qint64 windowUs)
    : m_kind(std::move(kind)), m_windowUs(windowUs), m_lines(std::make_shared<Lines>()) {}

EngineLineSpeaker::EngineLineSpeaker(speech::Synthesizer& engine, speech::SynthesizerKind kind,
                                     qint64 windowUs)
    : m_kind(std::move(kind)),
      m_engine(&engine),
      m_windowUs(windowUs),
      m_lines(std::make_shared<Lines>()) {}

EngineLineSpeaker::~EngineLineSpeaker() {
    // A line held back waits for its stream; ending the streams lets the engine go on (and an
    // engine of its own end).
    m_lines->CancelStreams(0);
}

speech::Synthesizer* EngineLineSpeaker::Engine() {
    if (m_engine != nullptr || m_failed) return m_engine;
    try {
        if (!m_kind.Start) throw PlatformError("no engine to start");
        m_own = m_kind.Start();
        m_engine = m_own.get();
        m_engine->SetSpeedFactor(m_speedPercent);
    } catch (const PlatformError& error) {
        m_failed = true;
        qWarning("No speech engine could be started (%s); the characters are silent.",
                 error.what());
    }
    return m_engine;
}

audio::PcmFormat EngineLineSpeaker::Format() const {
    return {m_kind.SampleRate, 1};
}

bool EngineLineSpeaker::Speaks(qint16 language) {
    speech::Synthesizer* const engine = Engine();
    return engine != nullptr && engine->Available(language);
}

QString EngineLineSpeaker::IdPrefix() const {
    return m_kind.Name.toLower() + u'/';
}

QString EngineLineSpeaker::EngineVoiceName(const SpokenLine& line) const {
    return line.VoiceId.startsWith(IdPrefix()) ? line.VoiceId.mid(IdPrefix().size()) : QString();
}

QList<VoiceChoice> EngineLineSpeaker::Voices(qint16 language) {
    QList<VoiceChoice> choices;
    speech::Synthesizer* const engine = Engine();
    if (engine == nullptr) return choices;
    for (const speech::VoiceInfo& voice : engine->Voices(language))
        choices.append(
            {IdPrefix() + voice.Name, m_kind.Name + QStringLiteral(": ") + voice.Description});
    return choices;
}

QString EngineLineSpeaker::VoiceFor(const SpokenLine& line) {
    speech::Synthesizer* const engine = Engine();
    if (engine == nullptr) return {};
    const QString name = engine->VoiceFor(VoiceOf(line), EngineVoiceName(line));
    return name.isEmpty() ? QString() : IdPrefix() + name;
}

QString EngineLineSpeaker::EngineFor(const SpokenLine& line) {
    return Speaks(line.Language) ? m_kind.Name : QString();
}

void EngineLineSpeaker::SetSpeedPercent(int percent) {
    m_speedPercent = percent;
    if (m_engine != nullptr) m_engine->SetSpeedFactor(percent);
}

qint64 EngineLineSpeaker::EstimateUs(const SpokenLine& line) const {
    return m_kind.EstimateUs ? m_kind.EstimateUs(VoiceOf(line), line.Text, m_speedPercent) : 0;
}

qint64 EngineLineSpeaker::Speak(const SpokenLine& line, std::shared_ptr<audio::AudioStream> stream,
                                LineEvents events) {
    speech::Synthesizer* const engine = Engine();
    if (engine == nullptr) {
        stream->Finish();  // nothing to say it with: the line is over at once
        return 0;
    }
    speech::SpeechRequest request;
    request.Text = line.Text;
    request.Voice = VoiceOf(line);
    request.VoiceName = EngineVoiceName(line);
    // The stream is written on the engine's worker thread; streams take writes from any thread.
    request.Callbacks.Audio = [stream, window = m_windowUs](speech::RequestId,
                                                            std::span<const qint16> samples) {
        while (stream->PendingUs() > window && !stream->Ended()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stream->Write(samples);
    };
    const auto us = [rate = qint64(m_kind.SampleRate)](qint64 sample) {
        return sample * 1'000'000 / rate;
    };
    if (events.Word) {
        request.Callbacks.Word = [word = std::move(events.Word), us](speech::RequestId,
                                                                     const speech::WordEvent& e) {
            word(e.Offset, e.Length, us(e.Sample));
        };
    }
    if (events.Mouth) {
        request.Callbacks.Phoneme = [mouth = std::move(events.Mouth), us](
                                        speech::RequestId, const speech::PhonemeEvent& e) {
            mouth(int(e.Mouth), us(e.Sample));
        };
    }
    request.Callbacks.End = [stream, lines = m_lines](speech::RequestId id,
                                                      speech::EndReason reason) {
        lines->Remove(id);
        if (reason == speech::EndReason::Cancelled) {
            stream->Cancel();
        } else {
            // Spoken to the end, or not spoken at all: what was made plays and the line is over.
            stream->Finish();
        }
    };
    const std::weak_ptr<audio::AudioStream> weak = stream;
    return qint64(m_lines->Start(*engine, std::move(request), weak));
}

void EngineLineSpeaker::Cancel(qint64 line) {
    if (line == 0 || m_engine == nullptr) return;
    m_engine->Cancel(speech::RequestId(line));
    m_lines->CancelStreams(speech::RequestId(line));
}

}  // namespace parlovox::platform
