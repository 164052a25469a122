#include "app/ProgramSettings.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace parlovox::app {
namespace {

using namespace Qt::StringLiterals;

class ProgramSettingsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    QProcessEnvironment env;

    void SetUp() override { env.insert(u"HOME"_s, u"/home/u"_s); }
    void WriteConfig(const QByteArray& text) {
        QFile file(folder.Path(u"parlovox.conf"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    ProgramSettings Load() const { return ProgramSettings::Load(folder.Path(), env); }
};

TEST_F(ProgramSettingsTest, DefaultsFollowTheUsersFolders) {
    const ProgramSettings settings = Load();
    EXPECT_EQ(settings.StorePath, u"/home/u/.config/parlovox/settings.db"_s);
    EXPECT_EQ(settings.AgentDataRoot, u"/home/u/.local/share/parlovox"_s);
    EXPECT_EQ(settings.Site.Host, u"www.parlovox.com"_s);
    EXPECT_EQ(settings.Site.Port, 80);

    env.insert(u"XDG_CONFIG_HOME"_s, u"/cfg"_s);
    env.insert(u"XDG_DATA_HOME"_s, u"/data"_s);
    EXPECT_EQ(Load().StorePath, u"/cfg/parlovox/settings.db"_s);
    EXPECT_EQ(Load().AgentDataRoot, u"/data/parlovox"_s);

    env.insert(u"XDG_CONFIG_HOME"_s, u"relative"_s);  // not absolute: ignored
    EXPECT_EQ(Load().StorePath, u"/home/u/.config/parlovox/settings.db"_s);
}

TEST_F(ProgramSettingsTest, TheFileSetsTheSiteAndTheEnvironmentWins) {
    WriteConfig("site=updates.example.net:8081\nsupportEmail=help@example.net\n");
    ProgramSettings settings = Load();
    EXPECT_EQ(settings.Site.Host, u"updates.example.net"_s);
    EXPECT_EQ(settings.Site.Port, 8081);
    EXPECT_EQ(settings.SupportEmail, u"help@example.net"_s);

    env.insert(u"PARLOVOX_SITE"_s, u"127.0.0.1:9"_s);
    env.insert(u"PARLOVOX_SUPPORT_EMAIL"_s, u"me@localhost"_s);
    env.insert(u"PARLOVOX_STORE"_s, u"/tmp/x/store.db"_s);
    env.insert(u"PARLOVOX_AGENT_ROOT"_s, u"/tmp/agent"_s);
    settings = Load();
    EXPECT_EQ(settings.Site.Host, u"127.0.0.1"_s);
    EXPECT_EQ(settings.Site.Port, 9);
    EXPECT_EQ(settings.SupportEmail, u"me@localhost"_s);
    EXPECT_EQ(settings.StorePath, u"/tmp/x/store.db"_s);
    EXPECT_EQ(settings.AgentDataRoot, u"/tmp/agent"_s);
}

TEST_F(ProgramSettingsTest, AUserWithoutCharactersGetsTheProgramsOwn) {
    const QString shipped = folder.Path(u"agent/msagent/chars"_s);
    ASSERT_TRUE(QDir().mkpath(shipped));
    const QString userRoot = folder.Path(u"data/parlovox"_s);
    env.insert(u"XDG_DATA_HOME"_s, folder.Path(u"data"_s));
    // No folder of the user's own, or one without character files: the program's.
    EXPECT_EQ(Load().AgentDataRoot, folder.Path(u"agent"_s));
    ASSERT_TRUE(QDir().mkpath(userRoot + u"/msagent/chars"_s));
    EXPECT_EQ(Load().AgentDataRoot, folder.Path(u"agent"_s));
    // A file of the user's own: the user's folder.
    QFile own(userRoot + u"/msagent/chars/mine.acs"_s);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    EXPECT_EQ(Load().AgentDataRoot, userRoot);
    // A root chosen on purpose stays, even without a character folder.
    env.insert(u"PARLOVOX_AGENT_ROOT"_s, folder.Path(u"nowhere"_s));
    EXPECT_EQ(Load().AgentDataRoot, folder.Path(u"nowhere"_s));
}

TEST_F(ProgramSettingsTest, WithoutShippedCharactersTheUsersFolderStays) {
    env.insert(u"XDG_DATA_HOME"_s, folder.Path(u"data"_s));
    EXPECT_EQ(Load().AgentDataRoot, folder.Path(u"data/parlovox"_s));
}

TEST_F(ProgramSettingsTest, BadValuesAreIgnored) {
    WriteConfig("site=evil/path\nsupportEmail=not an address\n");
    env.insert(u"PARLOVOX_SITE"_s, u"a b"_s);
    env.insert(u"PARLOVOX_SUPPORT_EMAIL"_s, u"x@y?subject=spam"_s);
    const ProgramSettings settings = Load();
    EXPECT_EQ(settings.Site.Host, u"www.parlovox.com"_s);
    EXPECT_EQ(settings.SupportEmail, u"support@parlovox.com"_s);
}

}  // namespace
}  // namespace parlovox::app
