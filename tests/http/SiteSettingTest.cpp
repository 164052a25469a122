#include "http/SiteSetting.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace parlovox::http {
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

class LoadSiteTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    QProcessEnvironment env;

    void WriteConfig(const QByteArray& text) {
        QFile file(folder.Path(u"parlovox.conf"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    [[nodiscard]] SiteAddress Load() const { return LoadSite(folder.Path(), env); }
};

TEST_F(LoadSiteTest, DefaultsToTheProductSiteOnPort80) {
    const SiteAddress site = Load();
    EXPECT_EQ(site.Host, u"www.parlovox.com"_s);
    EXPECT_EQ(site.Port, 80);
}

TEST_F(LoadSiteTest, TheFileSetsTheSiteAndTheEnvironmentWins) {
    WriteConfig("site=updates.example.net:8081\nsupportEmail=help@example.net\n");
    EXPECT_EQ(Load().Host, u"updates.example.net"_s);
    EXPECT_EQ(Load().Port, 8081);

    env.insert(u"PARLOVOX_SITE"_s, u"127.0.0.1"_s);
    EXPECT_EQ(Load().Host, u"127.0.0.1"_s);
    EXPECT_EQ(Load().Port, 80);
}

TEST_F(LoadSiteTest, BadValuesAreIgnored) {
    WriteConfig("site=updates.example.net:8081\n");
    env.insert(u"PARLOVOX_SITE"_s, u"evil/path"_s);
    EXPECT_EQ(Load().Host, u"updates.example.net"_s);

    WriteConfig("site=a b\n");
    EXPECT_EQ(Load().Host, u"www.parlovox.com"_s);
}

}  // namespace
}  // namespace parlovox::http
