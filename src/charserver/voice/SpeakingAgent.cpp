#include "charserver/voice/SpeakingAgent.h"

#include "charserver/audio/Mixer.h"
#include "charserver/options/CharacterVoices.h"
#include "charserver/voice/VoicePresence.h"
#include "platform/PlatformError.h"

namespace parlovox::platform {
SpeakingAgent::SpeakingAgent(Parts parts)
    : NullAgent(Config{}),
      m_parts(std::move(parts)),
      m_options(m_parts.Store, [this](const OutputOptions& options) {
          Apply(options);
          if (m_parts.OptionsChanged) m_parts.OptionsChanged(options);
      }) {
    Apply(m_options.Current());
}

SpeakingAgent::~SpeakingAgent() = default;

bool SpeakingAgent::AudioOutputEnabled() const {
    (void)NullAgent::AudioOutputEnabled();  // throws when the agent cannot be used
    m_options.Poll();
    return m_options.Current().SpokenAudio;
}

void SpeakingAgent::FollowOptions() {
    m_options.Poll();
}

bool SpeakingAgent::Busy(const QString& characterId) const {
    const auto found = m_presences.constFind(characterId.toCaseFolded());
    return found != m_presences.cend() && (*found)->Busy();
}

bool SpeakingAgent::HasVoice(qint16 language) const {
    return m_parts.Speaker.Speaks(language);
}

void SpeakingAgent::Apply(const OutputOptions& options) {
    m_parts.Mixer.SetMasterVolume(options.Volume / 100.0);
    m_parts.Speaker.SetSpeedPercent(options.SpeechSpeed);
}

SpokenLine SpeakingAgent::LineOf(const QString& characterId, const QString& text) {
    const auto character = Character(characterId);
    return {text, character->LanguageID(), VoiceOf(characterId),
            ChosenVoice(m_parts.Store, character->Name())};
}

VoiceMenu SpeakingAgent::VoicesOf(const QString& characterId) {
    try {
        const SpokenLine line = LineOf(characterId, {});
        return {m_parts.Speaker.Voices(line.Language), m_parts.Speaker.VoiceFor(line)};
    } catch (const PlatformError&) {
        return {};  // unloaded meanwhile
    }
}

void SpeakingAgent::ChooseVoice(const QString& characterId, const QString& voiceId) {
    const auto found = m_presences.constFind(characterId.toCaseFolded());
    if (found == m_presences.cend()) return;
    try {
        StoreChosenVoice(m_parts.Store, Character(characterId)->Name(), voiceId);
    } catch (const PlatformError& error) {
        // Heard this once all the same; the next line is in the voice that was kept.
        qWarning("The voice chosen for a character could not be kept: %s", error.what());
    }
    SpokenLine line = LineOf(characterId, QString::fromLatin1(kVoiceSample));
    line.VoiceId = voiceId;
    (*found)->Speak(std::move(line), !m_options.Current().SpokenAudio);
}

void SpeakingAgent::Performed(const AgentOperation& operation) {
    const QString& op = operation.Op;
    if (op == QLatin1String("Load")) {
        std::shared_ptr<CharacterPresence> presence;
        if (m_parts.Present) {
            const QString id = operation.Id;
            presence =
                m_parts.Present({id, operation.Text, [this] { return EventSink(); },
                                 [this] { return !m_options.Current().SpokenAudio; },
                                 [this, id] { return VoicesOf(id); },
                                 [this, id](const QString& voiceId) { ChooseVoice(id, voiceId); }});
        } else {
            presence = std::make_shared<VoicePresence>(m_parts.Speaker, m_parts.Mixer);
        }
        presence->SetKeepUpMs(qint64{KeepUpSeconds()} * 1000);
        m_presences.insert(operation.Id.toCaseFolded(), std::move(presence));
    } else if (op == QLatin1String("Unload")) {
        // It goes, and its voice stops, with it.
        m_presences.remove(operation.Id.toCaseFolded());
    } else if (op == QLatin1String("Speak")) {
        Speak(operation.Id, operation.Text, operation.Extra, operation.Shown);
    } else if (op == QLatin1String("StopTalking")) {
        for (const auto& presence : std::as_const(m_presences))
            presence->StopTalking();
    } else if (op == QLatin1String("Muted")) {
        // The mixer carries the characters alone: muting it silences them and nothing else,
        // while every stream's clock (and so the balloons, mouths and turns) runs on.
        m_parts.Mixer.SetMuted(operation.A != 0);
    } else if (op == QLatin1String("KeepUp")) {
        for (const auto& presence : std::as_const(m_presences))
            presence->SetKeepUpMs(qint64{operation.A} * 1000);
    } else if (op == QLatin1String("PropertySheet")) {
        if (m_parts.ShowOptions) m_parts.ShowOptions(operation.Text);
    } else if (!operation.Id.isEmpty()) {
        const auto found = m_presences.constFind(operation.Id.toCaseFolded());
        if (found != m_presences.cend()) (*found)->Request(operation);
    }
}

void SpeakingAgent::Speak(const QString& characterId, const QString& text, const QString& sound,
                          const std::optional<QString>& shown) {
    const auto found = m_presences.constFind(characterId.toCaseFolded());
    if (found == m_presences.cend()) throw PlatformError("no character is loaded under this id");
    CharacterPresence& presence = **found;
    if (!sound.isEmpty()) {
        // The sound instead of speech; a sound that cannot be read fails this request alone.
        presence.PlaySound(text, audio::DecodeWavFile(sound));
        return;
    }
    SpokenLine line = LineOf(characterId, text);
    if (!shown) {
        presence.Speak(std::move(line), !m_options.Current().SpokenAudio);
        return;
    }
    // Shown apart from what is said: with nothing to say, it is only shown a while.
    const bool nothingToSay = text.trimmed().isEmpty();
    presence.SpeakShown(*shown, std::move(line), nothingToSay || !m_options.Current().SpokenAudio);
}

}  // namespace parlovox::platform
