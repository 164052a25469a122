#include "platform/instance/file/FileInstanceLock.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace parlovox::platform
