#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace parlovox::platform {

/// A queued agent operation. The program only keeps it; it never waits on one.
struct AgentRequest {
    qint64 Id = 0;
    friend bool operator==(const AgentRequest&, const AgentRequest&) = default;
};

/// Balloon style bits.
enum BalloonStyleBits : qint32 {
    BalloonOn = 1,
    BalloonSizeToText = 2,
    BalloonAutoHide = 4,
    BalloonAutoPace = 8,
};

// The contract every agent adapter keeps (the conformance tests check it on each):
//
// - Requests (MoveTo, Show, Hide, Play, Speak) are queued per character and performed in the
//   order they were made; each returns at once with a request whose id is unique for the
//   agent. No call blocks on a worker, waits for a request to finish, or runs an event loop.
// - The getters (Visible, Left, Top, Width, Height, LanguageID, BalloonStyle) report the state
//   after every request queued so far, not what is on screen at the moment: Visible is false
//   right after Hide is queued, even while the character is still finishing what came before.
// - Stop ends the animation the character is playing now (a listening pose, an idle or an
//   emoticon animation in progress), so that what is queued next starts without waiting for
//   it. Requests already queued are kept and performed in order: a "stop, rest pose, speak"
//   sequence never drops a line queued before it.
// - Speak takes plain text, shown as it is and spoken as it is: no markup is interpreted, and
//   the text may hold NUL and control characters.
// - Events are never delivered from inside a call of the program: the adapter posts them to
//   the user-interface thread's event loop.
// - A character handle outlives Unload (and the agent's end): every call on it then throws
//   PlatformError. Character ids compare without regard to letter case.
// - Every call may throw PlatformError (the character has gone, the agent stopped answering,
//   an animation the character does not have, a sound file that cannot be played).

/// One loaded character.
class AgentCharacter {
public:
    virtual ~AgentCharacter() = default;

    /// Adds an entry to the character's pop-up menu; choosing it raises Command with name.
    virtual void CommandsAdd(const QString& name, const QString& caption, bool enabled) = 0;

    [[nodiscard]] virtual qint32 BalloonStyle() const = 0;
    virtual void SetBalloonStyle(qint32 style) = 0;
    [[nodiscard]] virtual qint16 LanguageID() const = 0;
    /// An id without an installed speech engine leaves the old value.
    virtual void SetLanguageID(qint16 id) = 0;

    /// The name stored in the character file.
    [[nodiscard]] virtual QString Name() const = 0;
    [[nodiscard]] virtual bool Visible() const = 0;
    /// Screen pixels; the position is the top-left corner.
    [[nodiscard]] virtual qint32 Left() const = 0;
    [[nodiscard]] virtual qint32 Top() const = 0;
    [[nodiscard]] virtual qint32 Width() const = 0;
    [[nodiscard]] virtual qint32 Height() const = 0;

    virtual AgentRequest MoveTo(qint32 x, qint32 y) = 0;
    virtual AgentRequest Show() = 0;
    virtual AgentRequest Hide() = 0;
    /// Plays an animation by name (compared without regard to case).
    virtual AgentRequest Play(const QString& animation) = 0;
    /// Shows text in the balloon and speaks it in the character's language, or plays the
    /// sound file instead of speech when sound is not empty.
    virtual AgentRequest Speak(const QString& text, const QString& sound) = 0;
    /// Ends the animation in progress; queued requests stay (see the contract above).
    virtual void Stop() = 0;

    /// Shows shown in the balloon while saying spoken: a line whose spoken form leaves things
    /// out (a web address said as "link to" its host, emoji that are not read out) is still
    /// shown whole. When spoken is empty or blank, nothing is said and shown stays in the
    /// balloon for a short reading time. Agents without a balloon of their own speak the spoken
    /// text.
    virtual AgentRequest SpeakShown(const QString& shown, const QString& spoken) {
        Q_UNUSED(shown);
        return Speak(spoken, QString());
    }
};

/// Notifications of the agent, posted to the user-interface thread.
class AgentEvents {
public:
    virtual ~AgentEvents() = default;
    virtual void DblClick(const QString& characterId, qint16 button, qint16 shift, qint32 x,
                          qint32 y) = 0;
    /// A pop-up menu entry was chosen; commandName is the name given to CommandsAdd.
    virtual void Command(const QString& commandName) = 0;
    virtual void IdleStart(const QString& characterId) = 0;
    /// The agent started again: every character it had is gone and their handles are dead.
    /// An agent inside the program raises it when it had to rebuild itself (for example after
    /// its display connection was re-established).
    virtual void Restart() = 0;
    /// The agent stopped for good: no character can be shown any more (for example the display
    /// connection was lost).
    virtual void Shutdown() = 0;
};

/// The desktop character server.
class Agent {
public:
    virtual ~Agent() = default;

    /// The first use of the agent at start-up; throws PlatformError when there is no agent.
    virtual void Connect() = 0;
    /// Loads a character file under an id (the contact key). Throws when the file cannot be
    /// loaded or the id is already loaded.
    virtual AgentRequest Load(const QString& characterId, const QString& filePath) = 0;
    /// The loaded character of an id; throws when there is none.
    [[nodiscard]] virtual std::shared_ptr<AgentCharacter> Character(const QString& characterId) = 0;
    /// Unloads a character; its handle then throws. Throws when the id is not loaded.
    virtual void Unload(const QString& characterId) = 0;

    /// Whether spoken audio output is enabled.
    [[nodiscard]] virtual bool AudioOutputEnabled() const = 0;
    /// Opens the agent's own settings at a page ("Output").
    virtual void ShowPropertySheet(const QString& page) = 0;

    /// Where the agent delivers its notifications; nullptr stops them.
    virtual void SetEventSink(AgentEvents* sink) = 0;

    // Beyond the requests: ways for the user to silence the characters at once.

    /// Every character stops talking now: what it is saying is cut off, its balloon closes, the
    /// animation it is playing is left, and its queued speech, sounds and animations are
    /// dropped. Shows, hides and moves stay queued, so the getters keep reporting the state
    /// after every request made. The characters take new requests at once.
    virtual void StopTalking() {}
    /// Silences what the characters say (speech and sounds) or lets it be heard again;
    /// animations, balloons and the pace of the speech go on as before.
    virtual void SetMuted(bool muted) { Q_UNUSED(muted); }
    [[nodiscard]] virtual bool Muted() const { return false; }
    /// Keeps each character's speech at most this many seconds behind the lines it is given:
    /// when a new line would start later than that, the oldest queued lines are shown in the
    /// balloon only, not spoken, together in one balloon that says how many were skipped; when
    /// that is not enough, the line being said is cut off. 0 (the start) turns it off.
    virtual void SetKeepUpSeconds(int seconds) { Q_UNUSED(seconds); }
};

}  // namespace parlovox::platform
