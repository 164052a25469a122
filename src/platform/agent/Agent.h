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

/// One loaded character. Every call may throw PlatformError (the character has gone, the
/// agent stopped answering, an animation it does not have).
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
    virtual AgentRequest Play(const QString& animation) = 0;
    /// Shows text in the balloon and speaks it in the character's language, or plays the
    /// sound file instead of speech when sound is not empty.
    virtual AgentRequest Speak(const QString& text, const QString& sound) = 0;
    /// Stops what the character is doing (the program passes "play").
    virtual void Stop(const QString& what) = 0;
};

/// Notifications of the agent, delivered on the user-interface thread.
class AgentEvents {
public:
    virtual ~AgentEvents() = default;
    virtual void DblClick(const QString& characterId, qint16 button, qint16 shift, qint32 x,
                          qint32 y) = 0;
    /// A pop-up menu entry was chosen; commandName is the name given to CommandsAdd.
    virtual void Command(const QString& commandName) = 0;
    virtual void IdleStart(const QString& characterId) = 0;
    virtual void Restart() = 0;
    virtual void Shutdown() = 0;
};

/// The desktop character server.
class Agent {
public:
    virtual ~Agent() = default;

    /// The first use of the agent at start-up; throws PlatformError when there is no agent.
    virtual void Connect() = 0;
    /// Loads a character file under an id (the contact key). Throws when the file cannot be
    /// loaded.
    virtual AgentRequest Load(const QString& characterId, const QString& filePath) = 0;
    /// The loaded character of an id; throws when there is none.
    [[nodiscard]] virtual std::shared_ptr<AgentCharacter> Character(const QString& characterId) = 0;
    virtual void Unload(const QString& characterId) = 0;

    /// Whether spoken audio output is enabled.
    [[nodiscard]] virtual bool AudioOutputEnabled() const = 0;
    /// Opens the agent's own settings at a page ("Output").
    virtual void ShowPropertySheet(const QString& page) = 0;

    /// Where the agent delivers its notifications; nullptr stops them.
    virtual void SetEventSink(AgentEvents* sink) = 0;
};

}  // namespace parlovox::platform
