#pragma once

#include "charserver/charfile/CharacterData.h"
#include "charserver/presence/DesktopPresence.h"
#include "charserver/voice/KeepUp.h"

#include <QMenu>
#include <QPoint>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace parlovox::platform::desktop {

class AnimationPlayer;
class BalloonWindow;
class CharacterWindow;

/// The state of a desktop character, shared with what is posted back to the user-interface
/// thread (the end of a stream, a word heard), so that a late notice finds it gone safely.
class DesktopPresence::Impl : public std::enable_shared_from_this<Impl> {
public:
    struct ShowItem {};
    struct HideItem {};
    struct MoveItem {
        QPoint To;
    };
    struct PlayItem {
        QString Animation;
    };
    struct LineItem {
        SpokenLine Line;
        QString Shown;  ///< what the balloon shows while the line is said
        bool Silent = false;
    };
    struct SoundItem {
        QString Text;
        audio::DecodedSound Sound;
    };
    /// Lines skipped to keep up, shown together in the balloon for a moment.
    struct SkippedItem {
        SkippedLines Lines;
    };
    using Item =
        std::variant<ShowItem, HideItem, MoveItem, PlayItem, LineItem, SoundItem, SkippedItem>;

    static std::shared_ptr<Impl> Make(const PresenceContext& context, Parts parts);
    Impl(const PresenceContext& context, Parts parts, charfile::CharacterData character);
    ~Impl();

    void Request(const AgentOperation& operation);
    void Add(Item item);
    /// Cuts off the line or sound in progress, closes the balloon, leaves the animation in
    /// progress and drops the queued lines, sounds and animations.
    void StopTalking();
    void SetKeepUpMs(qint64 ms) { m_keepUpUs = std::max<qint64>(ms, 0) * 1000; }
    [[nodiscard]] bool Busy() const { return m_current || !m_queue.empty(); }
    /// Ends everything: what plays stops, the windows go.
    void Close();

    // What a test looks at.
    [[nodiscard]] CharacterWindow& Window() { return *m_window; }
    [[nodiscard]] BalloonWindow& Balloon() { return *m_balloon; }
    [[nodiscard]] AnimationPlayer& Player() { return *m_player; }
    [[nodiscard]] QMenu* Menu() { return m_menu.get(); }
    [[nodiscard]] bool Idling() const { return m_idling; }
    /// The menu a right click opens, built now (shown by the caller or a test).
    [[nodiscard]] std::unique_ptr<QMenu> BuildMenu();

private:
    struct Command {
        QString Name;
        QString Caption;
        bool Enabled = true;
    };
    struct Timed {
        qint64 Us = 0;
        qsizetype Offset = 0;  ///< words: the end of the word; mouths: the shape
    };

    /// Starts what is queued, one item after another, until one takes time.
    void Pump();
    /// Starts an item; false when it takes time (Finish follows).
    bool Begin(Item& item);
    /// The item in progress is over.
    void Finish(quint64 item);
    /// The animation of the item in progress has ended (by itself or left early).
    void AnimationDone(quint64 item);
    bool BeginLine(LineItem& line);
    bool BeginSound(SoundItem& sound);
    bool BeginSkipped(const SkippedItem& skipped);
    /// The line (or sound, or shown text) in progress ends after a while.
    void EndAfter(int ms, quint64 item);
    /// Makes room for a new line to keep up (see PlanKeepUp); true when the line being said
    /// must be cut off.
    bool KeepUp(const Item& next);
    /// What the keep-up rules know of the queue.
    [[nodiscard]] std::vector<KeepUpItem> QueueItems() const;
    /// Turns the lines a plan skips into one balloon of skipped lines, and drops what it drops.
    void Skip(const KeepUpPlan& plan);
    /// Ends the line, sound or shown text in progress now.
    void CutLine();
    /// Says the last line said again, at the end of the queue.
    void SayAgain();
    /// The offset of the balloon's text shown once the spoken text was heard to an offset.
    [[nodiscard]] qsizetype ShownOffset(qsizetype spokenEnd) const;
    /// Moves to a place kept whole on the screen, whatever place was asked for.
    bool BeginMove(const QPoint& asked);
    void StepMove();
    void Follow();
    void Heard();
    /// Sets the heard timer for the next word or mouth shape due (off when none is waiting);
    /// `arrived` is the time of one that has just arrived.
    void PlanHeard(std::optional<qint64> arrived = std::nullopt);
    void LineEnded(quint64 item);
    /// What the mixer calls when the stream of an item has been heard to its end.
    [[nodiscard]] std::function<void()> EndNotice(quint64 item);
    /// Leaves the animation in progress (or the idling) when the character must go on.
    void LeaveAnimation();
    void ArmIdle();
    void Idle();
    void PlayIdle();
    void Post(std::function<void(Impl&)> call);
    void Raise(std::function<void(AgentEvents&)> event);
    void PlayCue(int sound);
    void OpenMenu(QPoint at);
    /// The Voice submenu: the voices the character can speak with, the current one checked.
    void AddVoiceMenu(QMenu& menu);
    [[nodiscard]] QRect Screen() const;

    QString m_id;
    std::function<AgentEvents*()> m_events;
    std::function<bool()> m_silent;
    std::function<VoiceMenu()> m_voices;
    std::function<void(const QString&)> m_chooseVoice;
    Parts m_parts;
    charfile::CharacterData m_character;
    std::unique_ptr<AnimationPlayer> m_player;
    std::unique_ptr<CharacterWindow> m_window;
    std::unique_ptr<BalloonWindow> m_balloon;
    std::unique_ptr<QMenu> m_menu;
    std::vector<Command> m_commands;
    qint32 m_balloonStyle = BalloonOn;

    std::deque<Item> m_queue;
    bool m_current = false;
    quint64 m_started = 0;    // counts items started, so that a late end is told apart
    bool m_playing = false;   // the item in progress is an animation
    bool m_leavable = false;  // ... that the next request (or Stop) may leave early
    bool m_idling = false;
    int m_idleLevel = 0;       // 1 to 3 while idling
    int m_pauseTicksLeft = 0;  // pause timer ticks before the next idle animation
    bool m_hideAfter = false;  // the animation in progress is the Hiding one
    std::unique_ptr<Timer> m_idleTimer;
    std::unique_ptr<Timer> m_idlePause;  // between two idle animations

    // A line being heard (or a sound, or text shown a while).
    bool m_lineOpen = false;  // its end has not been taken yet
    std::shared_ptr<audio::AudioStream> m_stream;
    qint64 m_lineId = 0;
    bool m_saying = false;        // it is a line being said
    qint64 m_sayingUs = 0;        // ... which takes about this long
    QString m_lineShown;          // what the balloon shows
    qsizetype m_lineSpoken = -1;  // the size of the spoken text, -1 when it is the shown one
    std::vector<Timed> m_words;
    std::vector<Timed> m_mouths;
    int m_lastMouth = -2;  // the last mouth shape of the line taken into m_mouths
    bool m_speakingState = false;
    std::unique_ptr<Timer> m_heardTimer;
    qint64 m_heardDueUs = 0;  // what the heard timer waits for, while it is on
    std::unique_ptr<Timer> m_silentTimer;

    // A walk.
    QPoint m_walkFrom;
    QPoint m_walkTo;
    int m_walkStep = 0;
    int m_walkSteps = 0;
    std::unique_ptr<Timer> m_walkTimer;
    bool m_closed = false;

    qint64 m_keepUpUs = 0;  // 0: off
    /// The last line with something to say, for "Say That Again".
    std::optional<LineItem> m_lastLine;
};

}  // namespace parlovox::platform::desktop
