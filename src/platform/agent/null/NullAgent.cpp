#include "platform/agent/null/NullAgent.h"

#include "platform/PlatformError.h"

#include <QFileInfo>

namespace parlovox::platform {

QString NullAgent::NameOfFile(const QString& filePath) const {
    const QFileInfo file(filePath);
    if (!file.isFile() || !file.isReadable())
        throw PlatformError("the character file cannot be loaded");
    return file.completeBaseName();
}

}  // namespace parlovox::platform
