#include "platform/agent/common/StateAgent.h"

#include "platform/PlatformError.h"

#include <algorithm>

namespace parlovox::platform {
namespace {

AgentOperation MakeOp(const QString& op, const QString& id, const QString& text = {},
                      const QString& extra = {}, qint32 a = 0, qint32 b = 0) {
    AgentOperation operation;
    operation.Op = op;
    operation.Id = id;
    operation.Text = text;
    operation.Extra = extra;
    operation.A = a;
    operation.B = b;
    return operation;
}

}  // namespace

/// A loaded character; it lives on after Unload only as a handle whose calls fail.
class StateAgent::Char final : public AgentCharacter {
public:
    Char(StateAgent& agent, QString id, FileCharacter file)
        : m_agent(agent),
          m_id(std::move(id)),
          m_name(std::move(file.Name)),
          m_width(file.Width > 0 ? file.Width : agent.m_config.Width),
          m_height(file.Height > 0 ? file.Height : agent.m_config.Height),
          m_voice(file.Voice) {}

    [[nodiscard]] const CharacterVoice& Voice() const { return m_voice; }

    void Unloaded() { m_loaded = false; }

    void CommandsAdd(const QString& name, const QString& caption, bool enabled) override {
        Request(MakeOp(QStringLiteral("Commands.Add"), m_id, name, caption, enabled ? 1 : 0, 0));
    }
    qint32 BalloonStyle() const override {
        Check();
        return m_balloonStyle;
    }
    void SetBalloonStyle(qint32 style) override {
        Request(MakeOp(QStringLiteral("Balloon.Style"), m_id, {}, {}, style, 0));
        m_balloonStyle = style;
    }
    qint16 LanguageID() const override {
        Check();
        return m_language;
    }
    void SetLanguageID(qint16 id) override {
        Request(MakeOp(QStringLiteral("LanguageID"), m_id, {}, {}, id, 0));
        if (m_agent.HasVoice(id)) m_language = id;
    }
    QString Name() const override {
        Check();
        return m_name;
    }
    bool Visible() const override {
        Check();
        return m_visible;
    }
    qint32 Left() const override {
        Check();
        return m_left;
    }
    qint32 Top() const override {
        Check();
        return m_top;
    }
    qint32 Width() const override {
        Check();
        return m_width;
    }
    qint32 Height() const override {
        Check();
        return m_height;
    }
    AgentRequest MoveTo(qint32 x, qint32 y) override {
        const AgentRequest request = Request(MakeOp(QStringLiteral("MoveTo"), m_id, {}, {}, x, y));
        m_left = x;
        m_top = y;
        return request;
    }
    AgentRequest Show() override {
        const AgentRequest request = Request(MakeOp(QStringLiteral("Show"), m_id));
        m_visible = true;
        return request;
    }
    AgentRequest Hide() override {
        const AgentRequest request = Request(MakeOp(QStringLiteral("Hide"), m_id));
        m_visible = false;
        return request;
    }
    AgentRequest Play(const QString& animation) override {
        return Request(MakeOp(QStringLiteral("Play"), m_id, animation));
    }
    AgentRequest Speak(const QString& text, const QString& sound) override {
        return Request(MakeOp(QStringLiteral("Speak"), m_id, text, sound));
    }
    AgentRequest SpeakShown(const QString& shown, const QString& spoken) override {
        // The same line shown as it is said is a plain Speak.
        AgentOperation operation = MakeOp(QStringLiteral("Speak"), m_id, spoken);
        if (shown != spoken) operation.Shown = shown;
        return Request(operation);
    }
    void Stop() override { Request(MakeOp(QStringLiteral("Stop"), m_id)); }

private:
    void Check() const {
        m_agent.RequireInstalled();
        if (!m_loaded) throw PlatformError("the character is not loaded");
    }
    AgentRequest Request(const AgentOperation& operation) {
        // Noted even when it then fails: the program did ask for it.
        const AgentRequest request = m_agent.Request(operation);
        Check();
        m_agent.Performed(operation);
        return request;
    }

    StateAgent& m_agent;
    QString m_id;
    QString m_name;
    qint32 m_width;
    qint32 m_height;
    CharacterVoice m_voice;
    bool m_loaded = true;
    bool m_visible = false;
    qint32 m_left = 0;
    qint32 m_top = 0;
    qint16 m_language = 1033;
    qint32 m_balloonStyle = BalloonOn;
};

AgentRequest StateAgent::Request(const AgentOperation& operation) {
    const AgentRequest request{m_nextRequest++};
    Note(operation);
    return request;
}

void StateAgent::RequireInstalled() const {
    if (!m_config.Installed) throw PlatformError("no agent is installed");
}

void StateAgent::Connect() {
    RequireInstalled();
}

AgentRequest StateAgent::Load(const QString& characterId, const QString& filePath) {
    const AgentRequest request = Request(MakeOp(QStringLiteral("Load"), characterId, filePath));
    RequireInstalled();
    const QString key = characterId.toCaseFolded();
    if (m_chars.contains(key)) throw PlatformError("a character with this id is loaded");
    m_chars.insert(key, std::make_shared<Char>(*this, characterId, CharacterOfFile(filePath)));
    m_order.append(characterId);
    Performed(MakeOp(QStringLiteral("Load"), characterId, filePath));
    return request;
}

std::shared_ptr<AgentCharacter> StateAgent::Character(const QString& characterId) {
    RequireInstalled();
    const auto found = m_chars.constFind(characterId.toCaseFolded());
    if (found == m_chars.cend()) throw PlatformError("no character is loaded under this id");
    return *found;
}

void StateAgent::Unload(const QString& characterId) {
    Request(MakeOp(QStringLiteral("Unload"), characterId));
    RequireInstalled();
    const auto found = m_chars.find(characterId.toCaseFolded());
    if (found == m_chars.end()) throw PlatformError("no character is loaded under this id");
    (*found)->Unloaded();
    m_chars.erase(found);
    m_order.removeIf(
        [&](const QString& id) { return id.compare(characterId, Qt::CaseInsensitive) == 0; });
    Performed(MakeOp(QStringLiteral("Unload"), characterId));
}

CharacterVoice StateAgent::VoiceOf(const QString& characterId) const {
    const auto found = m_chars.constFind(characterId.toCaseFolded());
    if (found == m_chars.cend()) throw PlatformError("no character is loaded under this id");
    return (*found)->Voice();
}

bool StateAgent::AudioOutputEnabled() const {
    RequireInstalled();
    if (m_config.AudioFails) throw PlatformError("the agent did not answer");
    return m_config.Audio;
}

void StateAgent::ShowPropertySheet(const QString& page) {
    const AgentOperation operation = MakeOp(QStringLiteral("PropertySheet"), QString(), page);
    Request(operation);
    RequireInstalled();
    m_propertySheetVisible = true;
    Performed(operation);
}

void StateAgent::StopTalking() {
    // With nothing loaded (or no agent at all) there is nothing to silence: not a failure.
    const AgentOperation operation = MakeOp(QStringLiteral("StopTalking"), QString());
    Request(operation);
    Performed(operation);
}

void StateAgent::SetMuted(bool muted) {
    const AgentOperation operation =
        MakeOp(QStringLiteral("Muted"), QString(), {}, {}, muted ? 1 : 0);
    Request(operation);
    m_muted = muted;
    Performed(operation);
}

void StateAgent::SetKeepUpSeconds(int seconds) {
    Request(MakeOp(QStringLiteral("KeepUp"), QString(), {}, {}, seconds));
    // A negative limit means nothing sensible: it turns the rule off, as 0 does.
    m_keepUpSeconds = std::max(seconds, 0);
    Performed(MakeOp(QStringLiteral("KeepUp"), QString(), {}, {}, m_keepUpSeconds));
}

}  // namespace parlovox::platform
