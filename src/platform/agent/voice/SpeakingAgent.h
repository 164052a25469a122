#pragma once

#include "platform/agent/null/NullAgent.h"
#include "platform/agent/options/OutputOptions.h"
#include "platform/agent/voice/LineSpeaker.h"
#include "platform/agent/voice/VoiceQueue.h"

#include <QHash>

#include <functional>
#include <memory>

namespace parlovox::platform {

/// The agent of a program with sound but no characters on screen: characters load from their
/// files and keep their state as the null agent's do, and each one speaks its lines in its own
/// voice and language and plays its sounds, one after another, through the shared mixer.
/// Characters speak at the same time as each other. The output settings (spoken audio on or
/// off, volume, speech speed) come from the store and are followed while the program runs.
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
    };

    explicit SpeakingAgent(Parts parts);
    ~SpeakingAgent() override;

    [[nodiscard]] bool AudioOutputEnabled() const override;

    /// Takes in output settings another process stored; the program calls it on a timer.
    void FollowOptions();
    [[nodiscard]] const OutputOptions& Options() const { return m_options.Current(); }

    /// Whether a character is speaking or has lines or sounds queued.
    [[nodiscard]] bool Busy(const QString& characterId) const;

protected:
    [[nodiscard]] bool HasVoice(qint16 language) const override;
    void Performed(const AgentOperation& operation) override;

private:
    void Apply(const OutputOptions& options);
    void Speak(const QString& characterId, const QString& text, const QString& sound);

    Parts m_parts;
    mutable OutputOptionsFollower m_options;
    QHash<QString, std::shared_ptr<VoiceQueue>> m_voices;  // by case-folded id
};

}  // namespace parlovox::platform
