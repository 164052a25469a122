#pragma once

#include "charserver/audio/WavDecoder.h"
#include "charserver/voice/LineSpeaker.h"
#include "platform/agent/common/StateAgent.h"

#include <functional>
#include <memory>

namespace parlovox::platform {

/// How one loaded character is seen and heard. The speaking agent keeps the character's state
/// and hands its presence every request in the order the program made them, once the request
/// is accepted; the presence performs them in turn, at its own pace, without blocking.
class CharacterPresence {
public:
    virtual ~CharacterPresence() = default;

    /// Show, Hide, MoveTo, Play, Stop, Balloon.Style, LanguageID and Commands.Add. Throws
    /// PlatformError when the request cannot be done (an animation the character lacks).
    virtual void Request(const AgentOperation& operation) = 0;
    /// Says a line while its balloon shows `shown`; with silent set, it takes its turn (and
    /// shows its text a while) without a sound.
    virtual void SpeakShown(QString shown, SpokenLine line, bool silent) = 0;
    /// Says a line, showing it as it is said.
    void Speak(SpokenLine line, bool silent) {
        QString shown = line.Text;
        SpeakShown(std::move(shown), std::move(line), silent);
    }
    /// Plays a sound instead of speech, showing text in the balloon.
    virtual void PlaySound(const QString& text, audio::DecodedSound sound) = 0;
    /// Cuts off what is said or played now and drops the lines, sounds and animations queued;
    /// shows, hides and moves stay queued.
    virtual void StopTalking() = 0;
    /// Keeps the speech at most this far behind the lines given (see PlanKeepUp); 0 is off.
    virtual void SetKeepUpMs(qint64 ms) = 0;
    /// Something is being performed or is queued.
    [[nodiscard]] virtual bool Busy() const = 0;
};

/// The voices a character can speak with now, for its menu.
struct VoiceMenu {
    QList<VoiceChoice> Choices;
    /// The Id of the voice it speaks with.
    QString Current;
};

/// What a presence is made for.
struct PresenceContext {
    QString Id;
    QString FilePath;
    /// Where the character's notifications go (nullptr: nowhere); post them, never call from
    /// inside a request.
    std::function<AgentEvents*()> Events;
    /// Whether lines are said without a sound now (spoken audio off), for a line the presence
    /// says again of itself; empty: as the line was first said.
    std::function<bool()> Silent;
    /// The voices the character can speak with; empty: it offers no choice.
    std::function<VoiceMenu()> Voices = {};
    /// The user chose a voice (an Id of VoiceMenu::Choices): it is kept for the character and
    /// heard at once.
    std::function<void(const QString& voiceId)> ChooseVoice = {};
};

using PresenceMaker = std::function<std::unique_ptr<CharacterPresence>(const PresenceContext&)>;

}  // namespace parlovox::platform
