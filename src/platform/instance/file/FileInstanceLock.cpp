#include "platform/instance/file/FileInstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlovox::platform {
namespace {

const QString kLockName = QStringLiteral("parlovox.lock");
/// What a copy says to call the running one to the front.
const QByteArray kCall = QByteArrayLiteral("front\n");
constexpr int kCallWaitMs = 500;

/// True for a folder owned by this user that no one else can write. With followLink false,
/// a symbolic link is refused: whoever made it could point it anywhere.
bool OnlyMine(const QString& folder, bool followLink) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(folder);
    const int rc = followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    return rc == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

/// Makes the folder, 0700, unless it is there already; true when it is fit for the lock.
bool MakeOwnFolder(const QString& folder) {
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return OnlyMine(folder, false);
}

}  // namespace

FileInstanceLock::FileInstanceLock(QString lockFilePath) : m_path(std::move(lockFilePath)) {}

FileInstanceLock::~FileInstanceLock() {
    m_server.reset();
    if (m_fd >= 0) ::close(m_fd);
}

bool FileInstanceLock::AnotherCopyRunning() {
    if (m_fd >= 0) return false;  // this copy holds it already
    // Wherever no lock can be had, it is better to run than to refuse.
    if (m_path.isEmpty()) return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return false;
    // A lock file of someone else, or something other than a file, says nothing about this
    // user's copies.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return true;
    }
    m_fd = fd;
    Listen();
    return false;
}

void FileInstanceLock::Listen() {
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that crashed: this copy holds the lock, so nobody listens on it.
    QLocalServer::removeServer(CallPath());
    if (!m_server->listen(CallPath())) {
        m_server.reset();  // it runs all the same; it only cannot be called
        return;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* const caller = m_server->nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller,
                             &QLocalSocket::deleteLater);
            QObject::connect(caller, &QLocalSocket::readyRead, caller, [this, caller] {
                // Only the call itself is taken; anything else ends the connection.
                if (caller->bytesAvailable() < kCall.size()) return;
                const bool call = caller->read(kCall.size()) == kCall;
                caller->disconnectFromServer();
                if (call && m_onCalled) m_onCalled();
            });
        }
    });
}

void FileInstanceLock::CallRunningCopy() {
    if (m_path.isEmpty()) return;
    QLocalSocket socket;
    socket.connectToServer(CallPath());
    if (!socket.waitForConnected(kCallWaitMs)) return;
    socket.write(kCall);
    socket.waitForBytesWritten(kCallWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kCallWaitMs);
}

QString FileInstanceLock::ChooseLockPath(const Places& places) {
    // Relative folders in the environment are not meant for this and are passed over.
    if (QDir::isAbsolutePath(places.RuntimeFolder) && OnlyMine(places.RuntimeFolder, true)) {
        return places.RuntimeFolder + QLatin1Char('/') + kLockName;
    }
    const std::pair<QString, QString> own[] = {
        {places.TempFolder, QStringLiteral("parlovox-") + QString::number(::geteuid())},
        {places.CacheFolder, QStringLiteral("parlovox")},
    };
    for (const auto& [base, name] : own) {
        if (!QDir::isAbsolutePath(base)) continue;
        const QString folder = base + QLatin1Char('/') + name;
        if (MakeOwnFolder(folder)) return folder + QLatin1Char('/') + kLockName;
    }
    return {};
}

QString FileInstanceLock::DefaultPath() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) cache = QDir::homePath() + QStringLiteral("/.cache");
    return ChooseLockPath({qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), cache});
}

}  // namespace parlovox::platform
