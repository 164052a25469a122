#pragma once

#include "platform/agent/voice/CharacterPresence.h"
#include "platform/agent/voice/VoiceQueue.h"

namespace parlovox::platform {

/// A character that is heard and not seen: its lines and sounds in turn, nothing else.
class VoicePresence final : public CharacterPresence {
public:
    VoicePresence(LineSpeaker& speaker, audio::Mixer& mixer) : m_voice(speaker, mixer) {}

    void Request(const AgentOperation&) override {}
    void Speak(SpokenLine line, bool silent) override { m_voice.AddLine(std::move(line), silent); }
    void PlaySound(const QString&, audio::DecodedSound sound) override {
        m_voice.AddSound(std::move(sound));
    }
    [[nodiscard]] bool Busy() const override { return m_voice.Busy(); }

private:
    VoiceQueue m_voice;
};

}  // namespace parlovox::platform
