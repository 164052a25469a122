#include "platform/agent/recording/RecordingAgent.h"

#include "platform/PlatformError.h"

#include <QFileInfo>

#include <algorithm>

namespace parlovox::platform {

RecordingAgent::RecordingAgent(Setup setup)
    : StateAgent(setup),
      m_characterFolder(std::move(setup.CharacterFolder)),
      m_files(std::move(setup.Files)) {}

void RecordingAgent::Note(const AgentOperation& operation) {
    if (OnOperation) OnOperation(operation);
    if (KeepOperations) Operations.append(operation);
    if (FailingOperations.contains(operation.Op))
        throw PlatformError("this operation was set to fail");
}

QString RecordingAgent::NameOfFile(const QString& filePath) const {
    // Only the files of the setup, inside the character folder, and present on disk.
    const QFileInfo file(filePath);
    const bool inFolder = file.absolutePath() == QFileInfo(m_characterFolder).absoluteFilePath();
    const auto known = std::find_if(m_files.cbegin(), m_files.cend(), [&](const CharacterFile& f) {
        return f.File == file.fileName();
    });
    if (!inFolder || known == m_files.cend() || !file.isFile()) {
        throw PlatformError("the character file cannot be loaded");
    }
    return known->Name;
}

}  // namespace parlovox::platform
