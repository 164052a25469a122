#include "app/ProgramSettings.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace parlovox::app {
namespace {

using namespace Qt::StringLiterals;

TEST(ParseSite, AcceptsHostsAndPortsOnly) {
    const struct {
        const char* text;
        const char* host;  // nullptr: refused
        quint16 port;
    } cases[] = {
        {"www.parlovox.com", "www.parlovox.com", 80},
        {"127.0.0.1:8080", "127.0.0.1", 8080},
        {"localhost", "localhost", 80},
        {"[::1]:81", "::1", 81},
        {" example.org ", "example.org", 80},
        {"", nullptr, 0},
        {"host:0", nullptr, 0},
        {"host:65536", nullptr, 0},
        {"host:80x", nullptr, 0},
        {"http://host", nullptr, 0},
        {"host/path", nullptr, 0},
        {"user@host", nullptr, 0},
        {"host\r\nX-Evil: 1", nullptr, 0},
        {"host name", nullptr, 0},
        {"-host", nullptr, 0},
    };
    for (const auto& c : cases) {
        const auto site = ParseSite(QString::fromLatin1(c.text));
        if (c.host == nullptr) {
            EXPECT_FALSE(site) << c.text;
        } else {
            ASSERT_TRUE(site) << c.text;
            EXPECT_EQ(site->Host, QString::fromLatin1(c.host)) << c.text;
            EXPECT_EQ(site->Port, c.port) << c.text;
        }
    }
}

TEST(SiteAddress, BuildsPageAddresses) {
    EXPECT_EQ((SiteAddress{u"www.parlovox.com"_s, 80}).Url(u"/parlovox/download/"_s),
              u"http://www.parlovox.com/parlovox/download/"_s);
    EXPECT_EQ((SiteAddress{u"127.0.0.1"_s, 8080}).Url(u"/x"_s), u"http://127.0.0.1:8080/x"_s);
    EXPECT_EQ((SiteAddress{u"::1"_s, 81}).Url(u"/x"_s), u"http://[::1]:81/x"_s);
}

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
