#pragma once

#include "charserver/voice/CharacterPresence.h"
#include "platform/timer/Clock.h"

#include <functional>
#include <memory>

namespace parlovox::audio {
class Mixer;
}

namespace parlovox::platform::desktop {

class BalloonSpace;

/// A character on the desktop: its window, its animations, its word balloon and its voice.
/// Requests are performed one after another with the timing of the character's file:
/// - Show plays the Showing state with the window shown, Hide the Hiding state and then hides
///   the window; MoveTo walks the window there, playing the Moving state of its direction.
/// - Play plays an animation; a new request waiting behind it leaves it through its exit
///   branches (or its return animation); an animation that ends by itself is done.
/// - Speak shows the line in the balloon word by word as it is heard, moves the mouth with the
///   speech (on frames that have mouths, else the Speaking state plays), or plays a sound. A
///   line shown apart from what is said reveals the shown text as far as the speech has got.
/// - Stop leaves the animation in progress (and idling) at once; what is queued stays.
/// - StopTalking cuts off the line or sound in progress, closes the balloon, leaves the
///   animation in progress and drops the queued lines, sounds and animations.
/// - Keeping up: a new line that would start more than the limit behind skips the oldest queued
///   lines (see PlanKeepUp); they show together in one balloon for SkippedShownMs.
/// With nothing to do for IdleAfterMs, the character starts idling (an idle animation now and
/// then, deeper levels as time goes on) and IdleStart is raised.
/// A right click opens the menu of its commands and the agent's own entries ("Say That Again",
/// which says the last line again, and the options); choosing a command raises Command, a
/// double click DblClick; the user may drag the character.
class DesktopPresence final : public CharacterPresence {
public:
    static constexpr int IdleAfterMs = 15000;
    /// While idling, the pause between two idle animations, times the idling level (1 to 3).
    static constexpr int IdlePauseMs = 5000;

    struct Parts {
        LineSpeaker& Speaker;
        audio::Mixer& Mixer;
        Clock& Timers;
        /// Opens the agent's settings window at a page.
        std::function<void(const QString& page)> ShowOptions;
        /// Where every character's balloon stands, so that none covers another; nullptr: this
        /// character's balloon is placed alone.
        BalloonSpace* Balloons = nullptr;
    };

    /// Reads the character file; throws PlatformError when it cannot be read.
    DesktopPresence(const PresenceContext& context, Parts parts);
    ~DesktopPresence() override;
    DesktopPresence(const DesktopPresence&) = delete;
    DesktopPresence& operator=(const DesktopPresence&) = delete;

    void Request(const AgentOperation& operation) override;
    void SpeakShown(QString shown, SpokenLine line, bool silent) override;
    void PlaySound(const QString& text, audio::DecodedSound sound) override;
    void StopTalking() override;
    void SetKeepUpMs(qint64 ms) override;
    [[nodiscard]] bool Busy() const override;

    class Impl;
    /// For tests: the pieces on screen.
    [[nodiscard]] Impl& Inside() { return *m_impl; }

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace parlovox::platform::desktop
