#pragma once

#include "platform/agent/common/StateAgent.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace parlovox::platform {

/// A test double: an agent that performs nothing on screen, keeps each character's state and
/// records every operation the program asks for, whether it then succeeds or not. Chosen
/// operations can be made to fail. Used by the tests and the scenario runner.
class RecordingAgent final : public StateAgent {
public:
    struct CharacterFile {
        QString File;  ///< file name in the character folder, e.g. "alpha.acs"
        QString Name;  ///< the name stored in the file
    };
    struct Setup : Config {
        QString CharacterFolder;  ///< where Load finds the files
        QList<CharacterFile> Files;
    };

    explicit RecordingAgent(Setup setup);

    /// Called for every recorded operation, in order.
    std::function<void(const AgentOperation&)> OnOperation;
    QList<AgentOperation> Operations;
    /// Off: operations are only passed to OnOperation, not kept (for long runs).
    bool KeepOperations = true;
    /// Operations (by name: "Play", "Stop", "Speak", ...) that are recorded and then fail.
    QSet<QString> FailingOperations;

private:
    void Note(const AgentOperation& operation) override;
    [[nodiscard]] QString NameOfFile(const QString& filePath) const override;

    QString m_characterFolder;
    QList<CharacterFile> m_files;
};

}  // namespace parlovox::platform
