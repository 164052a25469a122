#pragma once

#include "platform/instance/InstanceLock.h"

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace parlovox::platform {

/// An exclusive advisory lock (flock) on a file in a folder that only this user can write.
/// The kernel releases it when the holder ends in any way, so a crashed copy never leaves it
/// taken. The holder listens on a local socket beside the lock file ("parlovox.lock" gives
/// "parlovox.lock.call"), where another copy calls it to the front.
class FileInstanceLock final : public InstanceLock {
public:
    /// An empty path means that no safe place was found: no lock is taken and every copy runs.
    explicit FileInstanceLock(QString lockFilePath);
    ~FileInstanceLock() override;
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;

    [[nodiscard]] bool AnotherCopyRunning() override;
    void CallRunningCopy() override;
    void SetOnCalled(std::function<void()> onCalled) override { m_onCalled = std::move(onCalled); }

    /// The folders a lock file may go in.
    struct Places {
        QString RuntimeFolder;  ///< $XDG_RUNTIME_DIR; empty when not set
        QString TempFolder;     ///< the system's temporary folder
        QString CacheFolder;    ///< $XDG_CACHE_HOME, else ~/.cache
    };

    /// "parlovox.lock" in the first of these folders that belongs to this user and that no one
    /// else can write: the runtime folder, "parlovox-<uid>" in the temporary folder, or
    /// "parlovox" in the cache folder (the last two are created, 0700, when missing). Another
    /// user who makes one of these folders first, or a folder open to others, only moves the
    /// lock to the next. Empty when none will do.
    [[nodiscard]] static QString ChooseLockPath(const Places& places);
    /// ChooseLockPath for the folders of the environment.
    [[nodiscard]] static QString DefaultPath();

private:
    [[nodiscard]] QString CallPath() const { return m_path + QStringLiteral(".call"); }
    void Listen();

    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_onCalled;
};

}  // namespace parlovox::platform
