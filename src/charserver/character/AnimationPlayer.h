#pragma once

#include "charserver/charfile/CharacterData.h"
#include "platform/timer/Clock.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace parlovox::platform::desktop {

/// No mouth overlay (the frame composer's value for it).
inline constexpr int NoMouth = -1;

/// Plays the animations of one character on a Clock: frame times, branches, exit branches,
/// return animations and sounds, as the character file describes them. Headless: it only says
/// which frame is showing; a window draws it.
///
/// Timing: a frame shows for its duration (hundredths of a second). A frame of duration 0 is
/// shown for no time: playback goes on through it at once (its sound is still cued), and an
/// empty frame of duration 0 is a jump only. At most MaxInstantSteps such frames are passed in a
/// row; after that the animation ends where it is, so a loop of them cannot hang the caller.
///
/// Ending: an animation ends on a frame that has no next frame (the last frame without a branch
/// taken, or a branch to a frame the animation lacks). Its last frame stays current (the
/// character keeps standing there) and IsPlaying() turns false.
///
/// Threads: not thread-safe. Use it on the clock's thread; every callback runs on that thread,
/// either from a timer tick or from within Play, PlayState, Exit, Stop or SetMouth. Callbacks
/// may call the player again (Play from Finished, for example) but must not destroy it.
class AnimationPlayer {
public:
    /// A number from 1 to 100 (values outside are clamped), drawn for every branch decision and
    /// for the choice among a state's animations.
    using RandomSource = std::function<int()>;

    /// How many frames of no duration are passed in a row before an animation is ended.
    static constexpr int MaxInstantSteps = 32;

    /// random: the default draws from the system's generator.
    AnimationPlayer(charfile::CharacterData character, Clock& clock, RandomSource random = {});
    ~AnimationPlayer();
    AnimationPlayer(const AnimationPlayer&) = delete;
    AnimationPlayer& operator=(const AnimationPlayer&) = delete;

    [[nodiscard]] const charfile::CharacterData& Character() const { return m_character; }

    /// Starts an animation from its first frame (names compare without regard to case),
    /// replacing whatever was playing; a pending Exit's done runs first, and a return animation
    /// still owed (see Exit) is dropped: call Exit first to have it. Throws PlatformError
    /// when the character has no such animation (or it has no frames); nothing changes then.
    void Play(const QString& name);
    /// Plays one of a state's animations, chosen by the random source among those the
    /// character has. State names compare without regard to case or spaces ("Moving Left" is
    /// "MOVINGLEFT"). Speaking falls back to RestPose when the character lacks the state.
    /// Returns the animation's name, or an empty string when there is nothing to play (nothing
    /// changes then: for Showing and Hiding the caller shows or hides the window at once).
    QString PlayState(const QString& stateName);
    /// Leaves the current animation early and runs done (may be empty) when it has left:
    /// - an animation whose transition is ReturnAnimation ends when its current frame's time is
    ///   up; then its return animation plays (when the character has it) and done runs when that
    ///   ends. After such an animation ended by itself, Exit plays its return animation once.
    /// - otherwise exit branches: when the current frame's exit frame is ExitEnds, or it is the
    ///   last frame and the transition is not ExitBranches, the animation ends at once. Else each
    ///   frame, once its time is up, goes to its exit frame (ExitEnds ends, ExitNone follows the
    ///   normal branches) until the animation ends.
    /// When there is nothing to leave, done runs at once, before Exit returns. done always runs
    /// exactly once: Play and Stop run a pending done before they start or stop anything.
    void Exit(std::function<void()> done = {});
    /// Ends the animation at once on its current frame. Finished is not called; a pending
    /// Exit's done runs.
    void Stop();

    /// Which mouth overlay is drawn: a charfile::MouthShape (0..6), or NoMouth (-1).
    /// Other values mean no mouth. The mouth shows only on frames that have an overlay of that
    /// shape (see VisibleMouth); speech shapes map to these through SpeechMouthToFileMouth.
    /// FrameChanged runs again when what is drawn changes.
    void SetMouth(int shape);
    [[nodiscard]] int Mouth() const { return m_mouth; }
    /// The overlay drawn on the current frame: Mouth() when the frame has that overlay, else
    /// NoMouth.
    [[nodiscard]] int VisibleMouth() const;
    /// Whether the current frame has mouth overlays (speech can be shown on it).
    [[nodiscard]] bool FrameHasMouths() const;

    /// The current animation's index in Character().Animations, -1 before the first Play.
    [[nodiscard]] qsizetype CurrentAnimation() const { return m_animation; }
    [[nodiscard]] QString CurrentAnimationName() const;
    /// The current frame's index (0 before the first Play).
    [[nodiscard]] qsizetype CurrentFrame() const { return m_frame; }
    /// Whether an animation is running (false once it has ended or was stopped).
    [[nodiscard]] bool IsPlaying() const { return m_playing; }
    /// Whether Exit is leaving the current animation.
    [[nodiscard]] bool IsExiting() const { return m_exiting; }
    /// The current frame's sound, an index into Character().Sounds; -1 when it has none.
    [[nodiscard]] int CurrentSound() const;

    /// A frame is now current (or, for the same frame, the drawn mouth changed): draw it with
    /// VisibleMouth(). Frames shown for no time do not report.
    std::function<void(qsizetype animation, qsizetype frame)> OnFrameChanged;
    /// The frame just reached (also one shown for no time) asks for a sound to start: an index
    /// into Character().Sounds. Runs after OnFrameChanged.
    std::function<void(int sound)> OnSoundCue;
    /// An animation ended by itself or through Exit (not by Stop or by a new Play): its name as
    /// the character spells it.
    std::function<void(const QString& animation)> OnFinished;

private:
    enum class Step { Continue, Stopped };

    void Start(qsizetype animation);
    /// Shows frame, passing frames of no duration; ends the animation when frame is out of range.
    void Enter(qsizetype frame);
    /// The frame that follows the current one, or -1 when the animation ends there.
    [[nodiscard]] qsizetype NextFrame() const;
    void Tick();
    void End();
    void ArmTimer(int ms);
    void DisarmTimer();
    void RunPendingDone();
    [[nodiscard]] int Draw() const;

    charfile::CharacterData m_character;
    Clock& m_clock;
    RandomSource m_random;
    std::map<int, std::unique_ptr<Timer>> m_timers;  // one per frame duration, made as needed
    Timer* m_armed = nullptr;

    qsizetype m_animation = -1;
    qsizetype m_frame = 0;
    bool m_playing = false;
    bool m_exiting = false;
    /// The animation ended by itself and its return animation has not played yet.
    bool m_returnOwed = false;
    /// The return animation runs for an Exit: when it ends, done runs.
    bool m_returning = false;
    int m_mouth = -1;
    std::function<void()> m_done;
    /// Counts Play, Exit, Stop and End: a callback that started something new is noticed.
    quint64 m_generation = 0;
};

}  // namespace parlovox::platform::desktop
