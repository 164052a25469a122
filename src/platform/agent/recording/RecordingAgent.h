#pragma once

#include "platform/agent/Agent.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace parlovox::platform {

/// One operation the program asked of the agent.
struct AgentOperation {
    QString Op;     ///< "Load", "Commands.Add", "LanguageID", "Balloon.Style", "MoveTo", "Play",
                    ///< "Speak", "Show", "Hide", "Stop", "Unload", "PropertySheet"
    QString Id;     ///< the character id; empty for PropertySheet
    QString Text;   ///< Load: file path; Commands.Add: name; Play: animation; Speak: text;
                    ///< PropertySheet: page
    QString Extra;  ///< Commands.Add: caption; Speak: sound path
    qint32 A = 0;   ///< MoveTo x; LanguageID and Balloon.Style value; Commands.Add enabled
    qint32 B = 0;   ///< MoveTo y
};

/// An agent that performs nothing on screen: it keeps each character's state (visible,
/// position, language, balloon style) and records every operation the program asks for,
/// whether it then succeeds or not. Used by the tests and the scenario runner.
class RecordingAgent final : public Agent {
public:
    struct CharacterFile {
        QString File;  ///< file name in the character folder, e.g. "alpha.acs"
        QString Name;  ///< the name stored in the file
    };
    struct Setup {
        bool Installed = true;
        bool Audio = true;
        bool AudioFails = false;
        QList<qint16> Languages{1033};
        QString CharacterFolder;  ///< where Load finds the files
        QList<CharacterFile> Files;
        qint32 Width = 100;
        qint32 Height = 120;
    };

    explicit RecordingAgent(Setup setup);

    void Connect() override;
    AgentRequest Load(const QString& characterId, const QString& filePath) override;
    std::shared_ptr<AgentCharacter> Character(const QString& characterId) override;
    void Unload(const QString& characterId) override;
    bool AudioOutputEnabled() const override;
    void ShowPropertySheet(const QString& page) override;
    void SetEventSink(AgentEvents* sink) override { m_sink = sink; }

    /// The sink the agent's notifications go to (the scenario runner raises them).
    [[nodiscard]] AgentEvents* EventSink() const { return m_sink; }

    /// Called for every recorded operation, in order.
    std::function<void(const AgentOperation&)> OnOperation;
    QList<AgentOperation> Operations;
    /// Off: operations are only passed to OnOperation, not kept (for long runs).
    bool KeepOperations = true;

    [[nodiscard]] QStringList LoadedIds() const;
    [[nodiscard]] bool PropertySheetVisible() const { return m_propertySheetVisible; }

    /// Records an operation and hands out a new request.
    AgentRequest Record(AgentOperation operation);
    void RequireInstalled() const;
    [[nodiscard]] const Setup& Configuration() const { return m_setup; }

private:
    class Char;
    Setup m_setup;
    AgentEvents* m_sink = nullptr;
    QHash<QString, std::shared_ptr<Char>> m_chars;  // by case-folded id
    QStringList m_order;                            // ids in load order
    qint64 m_nextRequest = 1;
    bool m_propertySheetVisible = false;
};

}  // namespace parlovox::platform
