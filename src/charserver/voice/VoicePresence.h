#pragma once

#include "charserver/voice/CharacterPresence.h"
#include "charserver/voice/VoiceQueue.h"

namespace parlovox::platform {

/// A character that is heard and not seen: its lines and sounds in turn, nothing else. Lines
/// skipped to keep up are dropped: there is no balloon to show them in.
class VoicePresence final : public CharacterPresence {
public:
    VoicePresence(LineSpeaker& speaker, audio::Mixer& mixer) : m_voice(speaker, mixer) {}

    void Request(const AgentOperation&) override {}
    /// No balloon: only the spoken text matters.
    void SpeakShown(QString, SpokenLine line, bool silent) override {
        m_voice.AddLine(std::move(line), silent);
    }
    void PlaySound(const QString&, audio::DecodedSound sound) override {
        m_voice.AddSound(std::move(sound));
    }
    void StopTalking() override { m_voice.Clear(); }
    void SetKeepUpMs(qint64 ms) override { m_voice.SetKeepUpUs(ms * 1000); }
    [[nodiscard]] bool Busy() const override { return m_voice.Busy(); }

private:
    VoiceQueue m_voice;
};

}  // namespace parlovox::platform
