#include "platform/agent/voice/EngineLineSpeaker.h"

#include "platform/agent/desktop/audio/AudioStream.h"
#include "platform/agent/desktop/audio/PcmFormat.h"
#include "platform/agent/desktop/speech/SpeechEngine.h"

namespace parlovox::platform {

audio::PcmFormat EngineLineSpeaker::Format() const {
    return {speech::SpeechEngine::SampleRate, 1};
}

QList<qint16> EngineLineSpeaker::Languages() const {
    return m_engine.AvailableIds();
}

void EngineLineSpeaker::SetSpeedPercent(int percent) {
    m_engine.SetSpeedFactor(percent);
}

qint64 EngineLineSpeaker::Speak(const SpokenLine& line,
                                std::shared_ptr<audio::AudioStream> stream) {
    speech::SpeechRequest request;
    request.Text = line.Text;
    request.Voice.LanguageId = line.Language;
    request.Voice.Speed = qint32(std::min<quint32>(line.Voice.Speed, 10000));
    request.Voice.Pitch = line.Voice.Pitch;
    request.Voice.Sex = line.Voice.Gender == 1   ? speech::Gender::Female
                        : line.Voice.Gender == 2 ? speech::Gender::Male
                                                 : speech::Gender::Neutral;
    request.Voice.Age = qint16(std::min<quint16>(line.Voice.Age, 200));
    // The stream is written on the engine's worker thread; streams take writes from any thread.
    request.Callbacks.Audio = [stream](speech::RequestId, std::span<const qint16> samples) {
        stream->Write(samples);
    };
    request.Callbacks.End = [stream](speech::RequestId, speech::EndReason reason) {
        if (reason == speech::EndReason::Cancelled) {
            stream->Cancel();
        } else {
            // Spoken to the end, or not spoken at all: what was made plays and the line is over.
            stream->Finish();
        }
    };
    return qint64(m_engine.Speak(std::move(request)));
}

void EngineLineSpeaker::Cancel(qint64 line) {
    m_engine.Cancel(speech::RequestId(line));
}

}  // namespace parlovox::platform
