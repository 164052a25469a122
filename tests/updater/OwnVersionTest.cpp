#include "QtPrinting.h"
#include "updater/Version.h"

#include <gtest/gtest.h>

namespace parlovox::updater {
namespace {

TEST(OwnVersion, IsTheBuildsVersionNumber) {
    EXPECT_EQ(OwnVersion(), QString::fromLatin1(PARLOVOX_PROJECT_VERSION));
}

}  // namespace
}  // namespace parlovox::updater
