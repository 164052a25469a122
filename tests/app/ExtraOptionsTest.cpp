#include "app/ExtraOptions.h"
#include "app/RegFunctions.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace parlovox::app {
namespace {

using namespace Qt::StringLiterals;

const QString kAccount = u"Software\\Parlovox\\me@x"_s;

class ExtraOptionsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    RegFunctions reg{store};
    ExtraOptionsRecord options;
};

TEST_F(ExtraOptionsTest, AnAccountThatNeverChangedThemGetsDefaultsAndNothingWritten) {
    options.ActEmoji = true;
    options.KeepUpSeconds = 7;
    LoadExtraOptions(reg, kAccount, options);
    EXPECT_EQ(options, ExtraOptionsRecord{});
    EXPECT_FALSE(options.ReadLinksAsDomain || options.ActEmoji || options.ShortenLongLines);
    EXPECT_EQ(options.KeepUpSeconds, 0);
    EXPECT_TRUE(reg.EnumValues(kAccount).isEmpty());
}

TEST_F(ExtraOptionsTest, StoredTextsAreReadLikeTheOtherOptions) {
    struct Case {
        QString Flag;
        bool FlagOn;
        QString Seconds;
        int SecondsRead;
    };
    const Case cases[] = {
        {u"1"_s, true, u"20"_s, 20},
        {u"0"_s, false, u"0"_s, 0},
        {u"2"_s, true, u"-5"_s, 0},
        {u" 1"_s, true, u"12.6"_s, 13},
        {u"x"_s, false, u"abc"_s, 0},
        {u"7"_s, false, u"99999"_s, kMaxKeepUpSeconds},
        {u"0.6"_s, true, u"1e400"_s, kMaxKeepUpSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flag.toStdString() + " / " + c.Seconds.toStdString());
        for (const char* name : {"ReadLinksAsDomain", "ActEmoji", "ShortenLongLines"})
            reg.SaveString(kAccount, QString::fromLatin1(name), c.Flag);
        reg.SaveString(kAccount, u"KeepUpSeconds"_s, c.Seconds);
        LoadExtraOptions(reg, kAccount, options);
        EXPECT_EQ(options.ReadLinksAsDomain, c.FlagOn);
        EXPECT_EQ(options.ActEmoji, c.FlagOn);
        EXPECT_EQ(options.ShortenLongLines, c.FlagOn);
        EXPECT_EQ(options.KeepUpSeconds, c.SecondsRead);
    }
}

TEST_F(ExtraOptionsTest, ChangesAreStoredAtOnceAndComeBackAtTheNextLoad) {
    SetReadLinksAsDomain(reg, kAccount, options, true);
    SetActEmoji(reg, kAccount, options, true);
    SetShortenLongLines(reg, kAccount, options, true);
    SetKeepUpSeconds(reg, kAccount, options, 35);
    SetStopTalkingKeys(reg, kAccount, options, u"Ctrl+Shift+X"_s);
    SetMuteKeys(reg, kAccount, options, QString());  // no shortcut, on purpose
    EXPECT_EQ(reg.GetText(kAccount, u"ReadLinksAsDomain"_s), u"1"_s);
    EXPECT_EQ(reg.GetText(kAccount, u"KeepUpSeconds"_s), u"35"_s);

    ExtraOptionsRecord loaded;
    LoadExtraOptions(reg, kAccount, loaded);
    EXPECT_EQ(loaded, options);
    EXPECT_TRUE(loaded.MuteKeys.isEmpty());
    EXPECT_EQ(loaded.StopTalkingKeys, u"Ctrl+Shift+X"_s);

    SetActEmoji(reg, kAccount, options, false);
    SetKeepUpSeconds(reg, kAccount, options, -3);
    EXPECT_EQ(reg.GetText(kAccount, u"ActEmoji"_s), u"0"_s);
    EXPECT_EQ(reg.GetText(kAccount, u"KeepUpSeconds"_s), u"0"_s);
}

TEST_F(ExtraOptionsTest, NothingIsStoredOrReadWhileNobodyIsSignedIn) {
    reg.SaveString(kAccount, u"ActEmoji"_s, u"1"_s);
    SetShortenLongLines(reg, QString(), options, true);
    EXPECT_TRUE(options.ShortenLongLines);  // the session keeps it
    EXPECT_TRUE(reg.EnumValues(QString()).isEmpty());
    LoadExtraOptions(reg, QString(), options);
    EXPECT_EQ(options, ExtraOptionsRecord{});
}

}  // namespace
}  // namespace parlovox::app
