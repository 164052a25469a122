#pragma once

#include "platform/instance/InstanceLock.h"

#include <QString>

namespace parlovox::platform {

/// An exclusive advisory lock (flock) on a file in the user's runtime folder. The kernel
/// releases it when the holder ends in any way, so a crashed copy never leaves it taken.
class FileInstanceLock final : public InstanceLock {
public:
    explicit FileInstanceLock(QString lockFilePath);
    ~FileInstanceLock() override;
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;

    [[nodiscard]] bool AnotherCopyRunning() override;

    /// "$XDG_RUNTIME_DIR/parlovox.lock", or a per-user file in the temporary folder.
    [[nodiscard]] static QString DefaultPath();

private:
    QString m_path;
    int m_fd = -1;
};

}  // namespace parlovox::platform
