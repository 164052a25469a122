#include "charserver/voice/ChoosingLineSpeaker.h"

#include "charserver/audio/AudioStream.h"
#include "charserver/audio/PcmFormat.h"

#include <QtGlobal>

#include <algorithm>

namespace parlovox::platform {

ChoosingLineSpeaker::ChoosingLineSpeaker(std::vector<std::unique_ptr<LineSpeaker>> speakers)
    : m_speakers(std::move(speakers)) {
    Q_ASSERT(!m_speakers.empty());
}

LineSpeaker& ChoosingLineSpeaker::SpeakerFor(const SpokenLine& line) const {
    if (!line.VoiceId.isEmpty()) {
        for (const auto& speaker : m_speakers) {
            const QList<VoiceChoice> voices = speaker->Voices(line.Language);
            if (std::ranges::any_of(
                    voices, [&](const VoiceChoice& voice) { return voice.Id == line.VoiceId; }))
                return *speaker;
        }
    }
    for (const auto& speaker : m_speakers) {
        if (speaker->Speaks(line.Language)) return *speaker;
    }
    return *m_speakers.back();
}

audio::PcmFormat ChoosingLineSpeaker::Format() const {
    return m_speakers.back()->Format();
}

audio::PcmFormat ChoosingLineSpeaker::FormatFor(const SpokenLine& line) {
    return SpeakerFor(line).FormatFor(line);
}

bool ChoosingLineSpeaker::Speaks(qint16 language) {
    return std::ranges::any_of(
        m_speakers, [language](const auto& speaker) { return speaker->Speaks(language); });
}

QList<VoiceChoice> ChoosingLineSpeaker::Voices(qint16 language) {
    QList<VoiceChoice> voices;
    for (const auto& speaker : m_speakers)
        voices.append(speaker->Voices(language));
    return voices;
}

QString ChoosingLineSpeaker::VoiceFor(const SpokenLine& line) {
    return SpeakerFor(line).VoiceFor(line);
}

QString ChoosingLineSpeaker::EngineFor(const SpokenLine& line) {
    return SpeakerFor(line).EngineFor(line);
}

void ChoosingLineSpeaker::SetSpeedPercent(int percent) {
    for (const auto& speaker : m_speakers)
        speaker->SetSpeedPercent(percent);
}

qint64 ChoosingLineSpeaker::EstimateUs(const SpokenLine& line) const {
    return SpeakerFor(line).EstimateUs(line);
}

qint64 ChoosingLineSpeaker::Speak(const SpokenLine& line,
                                  std::shared_ptr<audio::AudioStream> stream, LineEvents events) {
    LineSpeaker& speaker = SpeakerFor(line);
    const qint64 inner = speaker.Speak(line, std::move(stream), std::move(events));
    if (inner <= 0) return 0;
    const auto index =
        std::ranges::find_if(m_speakers, [&](const auto& s) { return s.get() == &speaker; }) -
        m_speakers.begin();
    return inner * qint64(m_speakers.size()) + index;
}

void ChoosingLineSpeaker::Cancel(qint64 line) {
    const auto count = qint64(m_speakers.size());
    if (line < count) return;  // 0, or a number never given
    m_speakers[size_t(line % count)]->Cancel(line / count);
}

}  // namespace parlovox::platform
