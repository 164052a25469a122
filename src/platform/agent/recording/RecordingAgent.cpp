#include "platform/agent/recording/RecordingAgent.h"

#include "platform/PlatformError.h"

#include <QFileInfo>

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
class RecordingAgent::Char final : public AgentCharacter {
public:
    Char(RecordingAgent& agent, QString id, QString name)
        : m_agent(agent), m_id(std::move(id)), m_name(std::move(name)) {}

    void Unloaded() { m_loaded = false; }

    void CommandsAdd(const QString& name, const QString& caption, bool enabled) override {
        Record(MakeOp(QStringLiteral("Commands.Add"), m_id, name, caption, enabled ? 1 : 0, 0));
    }
    qint32 BalloonStyle() const override {
        Check();
        return m_balloonStyle;
    }
    void SetBalloonStyle(qint32 style) override {
        Record(MakeOp(QStringLiteral("Balloon.Style"), m_id, {}, {}, style, 0));
        m_balloonStyle = style;
    }
    qint16 LanguageID() const override {
        Check();
        return m_language;
    }
    void SetLanguageID(qint16 id) override {
        Record(MakeOp(QStringLiteral("LanguageID"), m_id, {}, {}, id, 0));
        if (m_agent.m_setup.Languages.contains(id)) m_language = id;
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
        return m_agent.m_setup.Width;
    }
    qint32 Height() const override {
        Check();
        return m_agent.m_setup.Height;
    }
    AgentRequest MoveTo(qint32 x, qint32 y) override {
        const AgentRequest request = Record(MakeOp(QStringLiteral("MoveTo"), m_id, {}, {}, x, y));
        m_left = x;
        m_top = y;
        return request;
    }
    AgentRequest Show() override {
        const AgentRequest request = Record(MakeOp(QStringLiteral("Show"), m_id));
        m_visible = true;
        return request;
    }
    AgentRequest Hide() override {
        const AgentRequest request = Record(MakeOp(QStringLiteral("Hide"), m_id));
        m_visible = false;
        return request;
    }
    AgentRequest Play(const QString& animation) override {
        return Record(MakeOp(QStringLiteral("Play"), m_id, animation));
    }
    AgentRequest Speak(const QString& text, const QString& sound) override {
        return Record(MakeOp(QStringLiteral("Speak"), m_id, text, sound));
    }
    void Stop(const QString&) override { Record(MakeOp(QStringLiteral("Stop"), m_id)); }

private:
    void Check() const {
        m_agent.RequireInstalled();
        if (!m_loaded) throw PlatformError("the character is not loaded");
    }
    AgentRequest Record(AgentOperation operation) {
        // The request is recorded even when it then fails, as the program did ask for it.
        const AgentRequest request = m_agent.Record(std::move(operation));
        Check();
        return request;
    }

    RecordingAgent& m_agent;
    QString m_id;
    QString m_name;
    bool m_loaded = true;
    bool m_visible = false;
    qint32 m_left = 0;
    qint32 m_top = 0;
    qint16 m_language = 1033;
    qint32 m_balloonStyle = BalloonOn;
};

RecordingAgent::RecordingAgent(Setup setup) : m_setup(std::move(setup)) {}

AgentRequest RecordingAgent::Record(AgentOperation operation) {
    if (OnOperation) OnOperation(operation);
    if (KeepOperations) Operations.append(std::move(operation));
    return AgentRequest{m_nextRequest++};
}

void RecordingAgent::RequireInstalled() const {
    if (!m_setup.Installed) throw PlatformError("no agent is installed");
}

void RecordingAgent::Connect() {
    RequireInstalled();
}

AgentRequest RecordingAgent::Load(const QString& characterId, const QString& filePath) {
    const AgentRequest request = Record(MakeOp(QStringLiteral("Load"), characterId, filePath));
    RequireInstalled();
    const QString key = characterId.toCaseFolded();
    if (m_chars.contains(key)) throw PlatformError("a character with this id is loaded");

    const QFileInfo file(filePath);
    const bool inFolder =
        file.absolutePath() == QFileInfo(m_setup.CharacterFolder).absoluteFilePath();
    const auto known =
        std::find_if(m_setup.Files.cbegin(), m_setup.Files.cend(),
                     [&](const CharacterFile& f) { return f.File == file.fileName(); });
    if (!inFolder || known == m_setup.Files.cend() || !file.isFile()) {
        throw PlatformError("the character file cannot be loaded");
    }
    m_chars.insert(key, std::make_shared<Char>(*this, characterId, known->Name));
    m_order.append(characterId);
    return request;
}

std::shared_ptr<AgentCharacter> RecordingAgent::Character(const QString& characterId) {
    RequireInstalled();
    const auto found = m_chars.constFind(characterId.toCaseFolded());
    if (found == m_chars.cend()) throw PlatformError("no character is loaded under this id");
    return *found;
}

void RecordingAgent::Unload(const QString& characterId) {
    Record(MakeOp(QStringLiteral("Unload"), characterId));
    RequireInstalled();
    const auto found = m_chars.find(characterId.toCaseFolded());
    if (found == m_chars.end()) throw PlatformError("no character is loaded under this id");
    (*found)->Unloaded();
    m_chars.erase(found);
    m_order.removeIf(
        [&](const QString& id) { return id.compare(characterId, Qt::CaseInsensitive) == 0; });
}

bool RecordingAgent::AudioOutputEnabled() const {
    RequireInstalled();
    if (m_setup.AudioFails) throw PlatformError("the agent did not answer");
    return m_setup.Audio;
}

void RecordingAgent::ShowPropertySheet(const QString& page) {
    Record(MakeOp(QStringLiteral("PropertySheet"), QString(), page));
    RequireInstalled();
    m_propertySheetVisible = true;
}

QStringList RecordingAgent::LoadedIds() const {
    return m_order;
}

}  // namespace parlovox::platform
