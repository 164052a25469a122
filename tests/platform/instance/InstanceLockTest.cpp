#include "platform/instance/file/FileInstanceLock.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlovox::platform {
namespace {

TEST(FileInstanceLock, ASecondCopySeesTheFirstUntilItEnds) {
    test::TempFolder folder;
    const QString path = folder.Path(QStringLiteral("run/parlovox.lock"));
    {
        FileInstanceLock first(path);
        EXPECT_FALSE(first.AnotherCopyRunning());
        EXPECT_FALSE(first.AnotherCopyRunning()) << "asking again must not see itself";
        FileInstanceLock second(path);
        EXPECT_TRUE(second.AnotherCopyRunning());
    }
    FileInstanceLock later(path);
    EXPECT_FALSE(later.AnotherCopyRunning());
}

TEST(FileInstanceLock, ASecondCopyCallsTheFirstToTheFront) {
    test::TempFolder folder;
    const QString path = folder.Path(QStringLiteral("parlovox.lock"));
    FileInstanceLock first(path);
    int calls = 0;
    first.SetOnCalled([&calls] { ++calls; });
    ASSERT_FALSE(first.AnotherCopyRunning());
    for (int copy = 1; copy <= 2; ++copy) {
        FileInstanceLock second(path);
        ASSERT_TRUE(second.AnotherCopyRunning());
        second.CallRunningCopy();
        QDeadlineTimer deadline(5000);
        while (calls < copy && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        EXPECT_EQ(calls, copy);
    }
    // Anything other than the call is not taken for one.
    QLocalSocket stranger;
    stranger.connectToServer(path + QStringLiteral(".call"));
    ASSERT_TRUE(stranger.waitForConnected(2000));
    stranger.write("rm -rf /\n");
    stranger.waitForBytesWritten(2000);
    // The first copy reads it, and hangs up.
    QDeadlineTimer deadline(5000);
    while (stranger.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        stranger.waitForDisconnected(0);
    }
    EXPECT_EQ(stranger.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(calls, 2);
    // Nobody to call: nothing happens, quickly.
    FileInstanceLock alone(folder.Path(QStringLiteral("other.lock")));
    alone.CallRunningCopy();
}

TEST(FileInstanceLock, ACrashedCopyLeavesItFree) {
    test::TempFolder folder;
    const QString path = folder.Path(QStringLiteral("parlovox.lock"));
    QProcess child;
    ASSERT_TRUE(test::StartReadyChild(child, {QStringLiteral("lock"), path}));
    FileInstanceLock whileRunning(path);
    EXPECT_TRUE(whileRunning.AnotherCopyRunning());

    test::KillChild(child);
    FileInstanceLock afterCrash(path);
    EXPECT_FALSE(afterCrash.AnotherCopyRunning());
}

// --- Where the lock lives ---

constexpr uid_t kSomeoneElse = 65534;

/// Another local user's file or folder: made here and given to that user, which only root
/// can do.
bool GiveAway(const QString& path) {
    return ::lchown(QFile::encodeName(path).constData(), kSomeoneElse, kSomeoneElse) == 0;
}

mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

/// Holds a lock file the way a running copy would (a descriptor of its own, locked).
class HeldLock {
public:
    explicit HeldLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int m_fd;
};

/// Sets or removes environment variables for one test and puts them back afterwards.
class EnvironmentGuard {
public:
    void Set(const char* name, const std::optional<QString>& value) {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                       ? std::optional<QByteArray>(qgetenv(name))
                                       : std::nullopt);
        if (value) {
            qputenv(name, QFile::encodeName(*value));
        } else {
            qunsetenv(name);
        }
    }
    EnvironmentGuard() = default;
    ~EnvironmentGuard() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) {
                qputenv(it->first, *it->second);
            } else {
                qunsetenv(it->first);
            }
        }
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

TEST(FileInstanceLockPlace, AnotherUserCannotStopTheStartWithoutARuntimeFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
    test::TempFolder folder;
    const QString temp = folder.Path(QStringLiteral("tmp"));
    const QString home = folder.Path(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(temp) && QDir().mkpath(home));
    EnvironmentGuard environment;
    environment.Set("XDG_RUNTIME_DIR", std::nullopt);
    environment.Set("XDG_CACHE_HOME", std::nullopt);
    environment.Set("TMPDIR", temp);
    environment.Set("HOME", home);

    // The other user takes every name in the temporary folder this user might use, and
    // holds a lock in each.
    const QString uid = QString::number(::geteuid());
    const QString theirFolder = temp + QStringLiteral("/parlovox-") + uid;
    ASSERT_TRUE(QDir().mkpath(theirFolder));
    const QStringList theirLocks = {
        temp + QStringLiteral("/parlovox-") + uid + QStringLiteral(".lock"),
        theirFolder + QStringLiteral("/parlovox.lock")};
    std::vector<std::unique_ptr<HeldLock>> held;
    for (const QString& lock : theirLocks) {
        held.push_back(std::make_unique<HeldLock>(lock));
        ASSERT_TRUE(GiveAway(lock));
    }
    ASSERT_TRUE(GiveAway(theirFolder));

    const QString path = FileInstanceLock::DefaultPath();
    FileInstanceLock lock(path);
    EXPECT_FALSE(lock.AnotherCopyRunning()) << qPrintable(path);
    EXPECT_EQ(path, home + QStringLiteral("/.cache/parlovox/parlovox.lock"));
    EXPECT_EQ(ModeOf(home + QStringLiteral("/.cache/parlovox")), 0700U);
    FileInstanceLock second(FileInstanceLock::DefaultPath());
    EXPECT_TRUE(second.AnotherCopyRunning()) << "the lock still works where it went";
}

enum class Place { Runtime, Temp, Cache, None };

struct PlaceCase {
    const char* label;
    bool needsRoot;
    void (*arrange)(const FileInstanceLock::Places& places);
    Place expected;
};

QString OwnTempFolder(const FileInstanceLock::Places& places) {
    return places.TempFolder + QStringLiteral("/parlovox-") + QString::number(::geteuid());
}

void MakeFolder(const QString& path, mode_t mode) {
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

class FileInstanceLockPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FileInstanceLockPlaceTest, IsAFolderOnlyThisUserCanWrite) {
    if (GetParam().needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make files of another user";
    }
    test::TempFolder folder;
    const FileInstanceLock::Places places{folder.Path(QStringLiteral("run")),
                                          folder.Path(QStringLiteral("tmp")),
                                          folder.Path(QStringLiteral("cache"))};
    MakeFolder(places.RuntimeFolder, 0700);
    MakeFolder(places.TempFolder, 01777);
    GetParam().arrange(places);
    if (HasFatalFailure()) return;

    const QString path = FileInstanceLock::ChooseLockPath(places);
    switch (GetParam().expected) {
        case Place::Runtime:
            EXPECT_EQ(path, places.RuntimeFolder + QStringLiteral("/parlovox.lock"));
            break;
        case Place::Temp:
            EXPECT_EQ(path, OwnTempFolder(places) + QStringLiteral("/parlovox.lock"));
            EXPECT_EQ(ModeOf(OwnTempFolder(places)), 0700U);
            break;
        case Place::Cache:
            EXPECT_EQ(path, places.CacheFolder + QStringLiteral("/parlovox/parlovox.lock"));
            EXPECT_EQ(ModeOf(places.CacheFolder + QStringLiteral("/parlovox")), 0700U);
            break;
        case Place::None:
            EXPECT_EQ(path, QString());
            break;
    }
    // Whatever was chosen, this copy runs.
    FileInstanceLock lock(path);
    EXPECT_FALSE(lock.AnotherCopyRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Places, FileInstanceLockPlaceTest,
    ::testing::Values(
        PlaceCase{"RuntimeFolder", false, [](const auto&) {}, Place::Runtime},
        PlaceCase{
            "NoRuntimeFolder", false,
            [](const auto& places) { ASSERT_TRUE(QDir(places.RuntimeFolder).removeRecursively()); },
            Place::Temp},
        PlaceCase{"RuntimeFolderOpenToOthers", false,
                  [](const auto& places) { MakeFolder(places.RuntimeFolder, 0777); }, Place::Temp},
        PlaceCase{"RuntimeFolderOfAnotherUser", true,
                  [](const auto& places) { ASSERT_TRUE(GiveAway(places.RuntimeFolder)); },
                  Place::Temp},
        PlaceCase{"TempFolderTakenByAnotherUser", true,
                  [](const auto& places) {
                      ASSERT_TRUE(QDir(places.RuntimeFolder).removeRecursively());
                      MakeFolder(OwnTempFolder(places), 0700);
                      ASSERT_TRUE(GiveAway(OwnTempFolder(places)));
                  },
                  Place::Cache},
        PlaceCase{"TempFolderOpenToOthers", false,
                  [](const auto& places) {
                      ASSERT_TRUE(QDir(places.RuntimeFolder).removeRecursively());
                      MakeFolder(OwnTempFolder(places), 0777);
                  },
                  Place::Cache},
        PlaceCase{"TempFolderIsALink", false,
                  [](const auto& places) {
                      ASSERT_TRUE(QDir(places.RuntimeFolder).removeRecursively());
                      MakeFolder(places.TempFolder + QStringLiteral("/elsewhere"), 0700);
                      ASSERT_TRUE(QFile::link(places.TempFolder + QStringLiteral("/elsewhere"),
                                              OwnTempFolder(places)));
                  },
                  Place::Cache},
        PlaceCase{"NoSafeFolder", false,
                  [](const auto& places) {
                      ASSERT_TRUE(QDir(places.RuntimeFolder).removeRecursively());
                      MakeFolder(OwnTempFolder(places), 0777);
                      MakeFolder(places.CacheFolder + QStringLiteral("/parlovox"), 0777);
                  },
                  Place::None}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FileInstanceLock, ALockFileOfAnotherUserIsNotAnotherCopy) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
    test::TempFolder folder;
    const QString path = folder.Path(QStringLiteral("parlovox.lock"));
    const HeldLock theirs(path);
    ASSERT_TRUE(GiveAway(path));
    FileInstanceLock lock(path);
    EXPECT_FALSE(lock.AnotherCopyRunning());
}

}  // namespace
}  // namespace parlovox::platform
