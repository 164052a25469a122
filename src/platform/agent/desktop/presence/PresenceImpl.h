#pragma once

#include "platform/agent/charfile/CharacterData.h"
#include "platform/agent/desktop/presence/DesktopPresence.h"

#include <QMenu>
#include <QPoint>

#include <deque>
#include <memory>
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
        bool Silent = false;
    };
    struct SoundItem {
        QString Text;
        audio::DecodedSound Sound;
    };
    using Item = std::variant<ShowItem, HideItem, MoveItem, PlayItem, LineItem, SoundItem>;

    static std::shared_ptr<Impl> Make(const PresenceContext& context, Parts parts);
    Impl(const PresenceContext& context, Parts parts, charfile::CharacterData character);
    ~Impl();

    void Request(const AgentOperation& operation);
    void Add(Item item);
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
    bool BeginMove(const QPoint& to);
    void StepMove();
    void Follow();
    void Heard();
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
    [[nodiscard]] QRect Screen() const;

    QString m_id;
    std::function<AgentEvents*()> m_events;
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
    bool m_hideAfter = false;  // the animation in progress is the Hiding one
    std::unique_ptr<Timer> m_idleTimer;
    std::unique_ptr<Timer> m_idlePause;  // between two idle animations

    // A line being heard.
    std::shared_ptr<audio::AudioStream> m_stream;
    qint64 m_lineId = 0;
    std::vector<Timed> m_words;
    std::vector<Timed> m_mouths;
    bool m_speakingState = false;
    std::unique_ptr<Timer> m_heardTimer;
    std::unique_ptr<Timer> m_silentTimer;

    // A walk.
    QPoint m_walkFrom;
    QPoint m_walkTo;
    int m_walkStep = 0;
    int m_walkSteps = 0;
    std::unique_ptr<Timer> m_walkTimer;
    bool m_closed = false;
};

}  // namespace parlovox::platform::desktop
