#include "platform/instance/file/FileInstanceLock.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace parlovox::platform {

FileInstanceLock::FileInstanceLock(QString lockFilePath) : m_path(std::move(lockFilePath)) {}

FileInstanceLock::~FileInstanceLock() {
    if (m_fd >= 0) ::close(m_fd);
}

bool FileInstanceLock::AnotherCopyRunning() {
    if (m_fd >= 0) return false;  // this copy holds it already
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;  // no lock can be had: better to run than to refuse
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return true;
    }
    m_fd = fd;
    return false;
}

QString FileInstanceLock::DefaultPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime + QStringLiteral("/parlovox.lock");
    }
    return QDir::tempPath() + QStringLiteral("/parlovox-") + QString::number(::getuid()) +
           QStringLiteral(".lock");
}

}  // namespace parlovox::platform
