#pragma once

#include "charserver/audio/Mixer.h"
#include "charserver/options/OutputOptions.h"
#include "charserver/voice/CharacterPresence.h"
#include "charserver/voice/LineSpeaker.h"
#include "platform/agent/null/NullAgent.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

namespace parlovox::platform {

/// The agent that speaks: characters load from their files and keep their state as the null
/// agent's do, and each one has a presence that performs its requests in turn: by default a
/// voice only (its lines in its own voice and language, and its sounds, through the shared
/// mixer); the desktop's presence also shows the character. Characters speak at the same time
/// as each other. The output settings (spoken audio on or off, volume, speech speed) come from
/// the store and are followed while the program runs. Muting mutes the mixer, which carries the
/// characters' speech and sounds only.
class SpeakingAgent final : public NullAgent {
public:
    struct Parts {
        LineSpeaker& Speaker;
        audio::Mixer& Mixer;
        SettingsStore& Store;
        /// Opens the agent's settings window at a page.
        std::function<void(const QString& page)> ShowOptions;
        /// Called when the stored output settings change (after the agent applied its part).
        std::function<void(const OutputOptions&)> OptionsChanged;
        /// Makes each character's presence; empty: a voice only.
        PresenceMaker Present;
    };

    explicit SpeakingAgent(Parts parts);
    ~SpeakingAgent() override;

    [[nodiscard]] bool AudioOutputEnabled() const override;

    /// Takes in output settings another process stored; the program calls it on a timer.
    void FollowOptions();
    [[nodiscard]] const OutputOptions& Options() const { return m_options.Current(); }

    /// What a character says when the user gives it a new voice.
    static constexpr const char* kVoiceSample = "Hello, I sound like this now";

    /// Whether a character is speaking or has lines or sounds queued.
    [[nodiscard]] bool Busy(const QString& characterId) const;

protected:
    [[nodiscard]] bool HasVoice(qint16 language) const override;
    void Performed(const AgentOperation& operation) override;

private:
    void Apply(const OutputOptions& options);
    /// A line of a character, in its language and voice.
    [[nodiscard]] SpokenLine LineOf(const QString& characterId, const QString& text);
    [[nodiscard]] VoiceMenu VoicesOf(const QString& characterId);
    void ChooseVoice(const QString& characterId, const QString& voiceId);
    void Speak(const QString& characterId, const QString& text, const QString& sound,
               const std::optional<QString>& shown);

    Parts m_parts;
    mutable OutputOptionsFollower m_options;
    QHash<QString, std::shared_ptr<CharacterPresence>> m_presences;  // by case-folded id
};

}  // namespace parlovox::platform
