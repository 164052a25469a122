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
    options.SetOn("ActEmoji", true);
    options.SetSeconds("KeepUpSeconds", 7);
    LoadExtraOptions(reg, kAccount, options);
    EXPECT_EQ(options, ExtraOptionsRecord{});
    EXPECT_FALSE(options.On("ReadLinksAsDomain") || options.On("ActEmoji") ||
                 options.On("ShortenLongLines") || options.On("FollowActive"));
    EXPECT_EQ(options.Seconds("KeepUpSeconds"), 0);
    EXPECT_EQ(options.Keys("StopTalkingKeys"), u"Ctrl+Alt+S"_s);
    EXPECT_EQ(options.Keys("MuteKeys"), u"Ctrl+Alt+M"_s);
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
        for (const char* name :
             {"ReadLinksAsDomain", "ActEmoji", "ShortenLongLines", "FollowActive"})
            reg.SaveString(kAccount, QString::fromLatin1(name), c.Flag);
        reg.SaveString(kAccount, u"KeepUpSeconds"_s, c.Seconds);
        LoadExtraOptions(reg, kAccount, options);
        EXPECT_EQ(options.On("ReadLinksAsDomain"), c.FlagOn);
        EXPECT_EQ(options.On("ActEmoji"), c.FlagOn);
        EXPECT_EQ(options.On("ShortenLongLines"), c.FlagOn);
        EXPECT_EQ(options.On("FollowActive"), c.FlagOn);
        EXPECT_EQ(options.Seconds("KeepUpSeconds"), c.SecondsRead);
    }
}

TEST_F(ExtraOptionsTest, ChangesAreStoredAtOnceAndComeBackAtTheNextLoad) {
    SetExtraSwitch(reg, kAccount, options, "ReadLinksAsDomain", true);
    SetExtraSwitch(reg, kAccount, options, "ActEmoji", true);
    SetExtraSwitch(reg, kAccount, options, "ShortenLongLines", true);
    SetExtraSeconds(reg, kAccount, options, "KeepUpSeconds", 35);
    SetExtraKeys(reg, kAccount, options, "StopTalkingKeys", u"Ctrl+Shift+X"_s);
    SetExtraKeys(reg, kAccount, options, "MuteKeys", QString());  // no shortcut, on purpose
    EXPECT_EQ(reg.GetText(kAccount, u"ReadLinksAsDomain"_s), u"1"_s);
    EXPECT_EQ(reg.GetText(kAccount, u"KeepUpSeconds"_s), u"35"_s);

    ExtraOptionsRecord loaded;
    LoadExtraOptions(reg, kAccount, loaded);
    EXPECT_EQ(loaded, options);
    EXPECT_TRUE(loaded.Keys("MuteKeys").isEmpty());
    EXPECT_EQ(loaded.Keys("StopTalkingKeys"), u"Ctrl+Shift+X"_s);

    SetExtraSwitch(reg, kAccount, options, "ActEmoji", false);
    SetExtraSeconds(reg, kAccount, options, "KeepUpSeconds", -3);
    EXPECT_EQ(reg.GetText(kAccount, u"ActEmoji"_s), u"0"_s);
    EXPECT_EQ(reg.GetText(kAccount, u"KeepUpSeconds"_s), u"0"_s);
}

TEST_F(ExtraOptionsTest, NothingIsStoredOrReadWhileNobodyIsSignedIn) {
    reg.SaveString(kAccount, u"ActEmoji"_s, u"1"_s);
    SetExtraSwitch(reg, QString(), options, "ShortenLongLines", true);
    EXPECT_TRUE(options.On("ShortenLongLines"));  // the session keeps it
    EXPECT_TRUE(reg.EnumValues(QString()).isEmpty());
    LoadExtraOptions(reg, QString(), options);
    EXPECT_EQ(options, ExtraOptionsRecord{});
}

TEST_F(ExtraOptionsTest, AStoreWrittenByEarlierVersionsLoadsTheSameRecordAndStaysAsItWas) {
    // The names and forms these options have been stored under from the start.
    const QList<std::pair<QString, QString>> stored = {
        {u"ReadLinksAsDomain"_s, u"1"_s},
        {u"ActEmoji"_s, u"0"_s},
        {u"KeepUpSeconds"_s, u"45"_s},
        {u"ShortenLongLines"_s, u"1"_s},
        {u"StopTalkingKeys"_s, u"Ctrl+Shift+T"_s},
        {u"MuteKeys"_s, QString()},
    };
    for (const auto& [name, text] : stored)
        reg.SaveString(kAccount, name, text);
    LoadExtraOptions(reg, kAccount, options);

    ExtraOptionsRecord expected;
    expected.SetOn("ReadLinksAsDomain", true);
    expected.SetSeconds("KeepUpSeconds", 45);
    expected.SetOn("ShortenLongLines", true);
    expected.SetKeys("StopTalkingKeys", u"Ctrl+Shift+T"_s);
    expected.SetKeys("MuteKeys", QString());
    EXPECT_EQ(options, expected);
    EXPECT_EQ(reg.EnumValues(kAccount), stored);
}

TEST_F(ExtraOptionsTest, EveryRowIsStoredUnderItsNameAndComesBackAsSet) {
    for (std::size_t row = 0; row < ExtraOptionTable.size(); ++row) {
        const ExtraOptionSpec& spec = ExtraOptionTable[row];
        SCOPED_TRACE(std::string(spec.Name));
        // An account of its own per row, so that the other rows stay at their defaults.
        const QString account = kAccount + QString::number(row);
        ExtraOptionsRecord changed;
        QString text;
        if (const auto option = ExtraSwitch::AtRow(row)) {
            const bool on = !changed.On(*option);
            SetExtraSwitch(reg, account, changed, *option, on);
            text = on ? u"1"_s : u"0"_s;
        } else if (const auto option = ExtraSeconds::AtRow(row)) {
            const int seconds = changed.Seconds(*option) == 35 ? 36 : 35;
            SetExtraSeconds(reg, account, changed, *option, seconds);
            text = QString::number(seconds);
        } else if (const auto option = ExtraKeys::AtRow(row)) {
            text = changed.Keys(*option).isEmpty() ? u"Ctrl+Shift+F12"_s : QString();
            SetExtraKeys(reg, account, changed, *option, text);
        } else {
            ADD_FAILURE() << "a type the test does not know";
        }
        EXPECT_NE(changed, ExtraOptionsRecord{}) << "the value differs from the default";
        const auto values = reg.EnumValues(account);
        ASSERT_EQ(values.size(), 1);
        EXPECT_EQ(values.first().first, QLatin1StringView(spec.Name));
        EXPECT_EQ(values.first().second, text);

        ExtraOptionsRecord loaded;
        LoadExtraOptions(reg, account, loaded);
        EXPECT_EQ(loaded, changed);
    }
}

}  // namespace
}  // namespace parlovox::app
