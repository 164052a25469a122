#include "app/Options.h"
#include "app/RegFunctions.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace parlovox::app {
namespace {

using namespace Qt::StringLiterals;

const QString kAccount = u"Software\\Parlovox\\me@x"_s;

class OptionsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    RegFunctions reg{store};
    OptionsRecord options;

    /// Fills every field with values unlike the defaults, to see that loading replaces them.
    void Scramble() {
        for (const OptionSpec& spec : OptionTable) {
            if (const auto* flag = std::get_if<qint16 OptionsRecord::*>(&spec.Field)) {
                options.*(*flag) = 42;
            } else {
                options.*std::get<QString OptionsRecord::*>(spec.Field) = u"junk"_s;
            }
        }
    }
};

TEST_F(OptionsTest, ANewAccountGetsEveryDefaultWrittenOnce) {
    Scramble();
    LoadOptions(reg, kAccount, options);
    EXPECT_EQ(options, OptionsRecord{});

    const auto values = reg.EnumValues(kAccount);
    ASSERT_EQ(values.size(), 13);
    for (size_t i = 0; i < OptionTable.size(); ++i) {
        EXPECT_EQ(values[qsizetype(i)].first, QLatin1StringView(OptionTable[i].Name));
        EXPECT_EQ(values[qsizetype(i)].second, QLatin1StringView(OptionTable[i].DefaultText));
    }
    EXPECT_EQ(reg.GetText(kAccount, u"IgnoredChars"_s), u"^#$/\\()"_s);
    EXPECT_EQ(reg.GetText(kAccount, u"IgnoredChars"_s).size(), 7);
}

TEST_F(OptionsTest, StoredValuesWinAndAreNotRewritten) {
    reg.SaveString(kAccount, u"AutoAttachChar"_s, u"0"_s);
    reg.SaveString(kAccount, u"IgnoredChars"_s, u"~"_s);
    reg.SaveString(kAccount, u"CurrentSoundScheme"_s, u"retro"_s);
    LoadOptions(reg, kAccount, options);
    EXPECT_EQ(options.AutoAttachChar, 0);
    EXPECT_EQ(options.IgnoredChars, u"~"_s);
    EXPECT_EQ(options.CurrentSoundScheme, u"retro"_s);
    // The three stored values keep their places ahead of the ten defaults written after them.
    EXPECT_EQ(reg.EnumValues(kAccount).first().first, u"AutoAttachChar"_s);
}

TEST_F(OptionsTest, EmptyTextsCountAsMissing) {
    reg.SaveString(kAccount, u"IgnoredChars"_s, QString());
    reg.SaveString(kAccount, u"CurrentSoundScheme"_s, QString());
    reg.SaveString(kAccount, u"AutoUpdate"_s, QString());
    LoadOptions(reg, kAccount, options);
    EXPECT_EQ(options.IgnoredChars, u"^#$/\\()"_s);
    EXPECT_EQ(options.CurrentSoundScheme, u"default"_s);
    EXPECT_EQ(options.AutoUpdate, 1);
    EXPECT_EQ(reg.GetText(kAccount, u"IgnoredChars"_s), u"^#$/\\()"_s);
    EXPECT_EQ(reg.GetText(kAccount, u"CurrentSoundScheme"_s), u"default"_s);
    EXPECT_EQ(reg.GetText(kAccount, u"AutoUpdate"_s), u"1"_s);
}

TEST_F(OptionsTest, FlagTextsReadAsTheirRoundedLeadingNumber) {
    // AutoMinimize defaults to 0 and AutoUpdate to 1, so a fallback to the default shows.
    const struct {
        const char* stored;
        qint16 autoMinimize;
        bool rewritten;
    } cases[] = {
        {"1", 1, false},    {"0", 0, false},   {"2", 2, false},    {"1.5", 2, false},
        {"2.5", 2, false},  {"0.5", 0, false}, {"1.49", 1, false}, {" 1", 1, false},
        {"1abc", 1, false}, {"abc", 0, false}, {"-0.4", 0, false}, {"true", 0, false},
        {"3", 0, true},     {"-1", 0, true},   {"40000", 0, true}, {"-99999999", 0, true},
        {"2.6", 0, true},   {"1e3", 0, true},  {"1e999", 0, true},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        reg.SaveString(kAccount, u"AutoMinimize"_s, stored);
        reg.SaveString(kAccount, u"AutoUpdate"_s, stored);
        LoadOptions(reg, kAccount, options);
        EXPECT_EQ(options.AutoMinimize, c.autoMinimize) << c.stored;
        if (c.rewritten) {
            EXPECT_EQ(options.AutoUpdate, 1) << c.stored;
            EXPECT_EQ(reg.GetText(kAccount, u"AutoMinimize"_s), u"0"_s) << c.stored;
            EXPECT_EQ(reg.GetText(kAccount, u"AutoUpdate"_s), u"1"_s) << c.stored;
        } else {
            EXPECT_EQ(options.AutoUpdate, c.autoMinimize) << c.stored;
            EXPECT_EQ(reg.GetText(kAccount, u"AutoMinimize"_s), stored) << c.stored;
        }
    }
}

TEST_F(OptionsTest, SignedOutReadsTheDefaultsAndWritesNothing) {
    store.Write(u"Software\\Parlovox"_s, u"AutoUpdate"_s, u"0"_s);
    Scramble();
    LoadOptions(reg, QString(), options);
    EXPECT_EQ(options, OptionsRecord{});
    EXPECT_TRUE(store.Values(QString()).isEmpty());
    EXPECT_EQ(store.Values(u"Software\\Parlovox"_s).size(), 1);
}

TEST_F(OptionsTest, AnotherAccountHasItsOwnValues) {
    reg.SaveString(kAccount, u"AutoUpdate"_s, u"0"_s);
    LoadOptions(reg, kAccount, options);
    LoadOptions(reg, u"Software\\Parlovox\\other@x"_s, options);
    EXPECT_EQ(options.AutoUpdate, 1);
    LoadOptions(reg, kAccount, options);
    EXPECT_EQ(options.AutoUpdate, 0);
}

TEST_F(OptionsTest, ANewAccountGetsTheDefaultsEarlierVersionsStored) {
    LoadOptions(reg, kAccount, options);
    const QList<std::pair<QString, QString>> defaults = {
        {u"AutoHideIdleChar"_s, u"0"_s}, {u"AutoAttachChar"_s, u"1"_s},
        {u"AutoMinimize"_s, u"0"_s},     {u"AutoUpdate"_s, u"1"_s},
        {u"AutoIgnoreChars"_s, u"1"_s},  {u"IgnoredChars"_s, u"^#$/\\()"_s},
        {u"AutoCorrectText"_s, u"1"_s},  {u"AutoHideBalloon"_s, u"1"_s},
        {u"PlayReadEmoticon"_s, u"1"_s}, {u"CurrentSoundScheme"_s, u"default"_s},
        {u"ShowMinimizeFrm"_s, u"1"_s},  {u"ShowTipFrm"_s, u"1"_s},
        {u"ShowEmotTipFrm"_s, u"1"_s},
    };
    EXPECT_EQ(reg.EnumValues(kAccount), defaults);

    const OptionsRecord fresh;
    for (const qint16 off : {fresh.AutoHideIdleChar, fresh.AutoMinimize})
        EXPECT_EQ(off, 0);
    for (const qint16 on : {fresh.AutoAttachChar, fresh.AutoUpdate, fresh.AutoIgnoreChars,
                            fresh.AutoCorrectText, fresh.AutoHideBalloon, fresh.PlayReadEmoticon,
                            fresh.ShowMinimizeFrm, fresh.ShowTipFrm, fresh.ShowEmotTipFrm})
        EXPECT_EQ(on, 1);
    EXPECT_EQ(fresh.IgnoredChars, u"^#$/\\()"_s);
    EXPECT_EQ(fresh.CurrentSoundScheme, u"default"_s);
}

TEST_F(OptionsTest, AStoreWrittenByEarlierVersionsLoadsTheSameRecordAndStaysAsItWas) {
    // The names and forms these options have been stored under from the start; every value
    // differs from its default.
    const QList<std::pair<QString, QString>> stored = {
        {u"AutoHideIdleChar"_s, u"1"_s}, {u"AutoAttachChar"_s, u"0"_s},
        {u"AutoMinimize"_s, u"1"_s},     {u"AutoUpdate"_s, u"0"_s},
        {u"AutoIgnoreChars"_s, u"0"_s},  {u"IgnoredChars"_s, u"~|"_s},
        {u"AutoCorrectText"_s, u"0"_s},  {u"AutoHideBalloon"_s, u"2"_s},
        {u"PlayReadEmoticon"_s, u"0"_s}, {u"CurrentSoundScheme"_s, u"retro"_s},
        {u"ShowMinimizeFrm"_s, u"0"_s},  {u"ShowTipFrm"_s, u"0"_s},
        {u"ShowEmotTipFrm"_s, u"0"_s},
    };
    for (const auto& [name, text] : stored)
        reg.SaveString(kAccount, name, text);
    LoadOptions(reg, kAccount, options);

    OptionsRecord expected;
    expected.AutoHideIdleChar = 1;
    expected.AutoAttachChar = 0;
    expected.AutoMinimize = 1;
    expected.AutoUpdate = 0;
    expected.AutoIgnoreChars = 0;
    expected.IgnoredChars = u"~|"_s;
    expected.AutoCorrectText = 0;
    expected.AutoHideBalloon = 2;
    expected.PlayReadEmoticon = 0;
    expected.CurrentSoundScheme = u"retro"_s;
    expected.ShowMinimizeFrm = 0;
    expected.ShowTipFrm = 0;
    expected.ShowEmotTipFrm = 0;
    EXPECT_EQ(options, expected);
    EXPECT_EQ(reg.EnumValues(kAccount), stored);
}

TEST_F(OptionsTest, EveryRowIsStoredUnderItsNameAndComesBackAsSet) {
    for (const OptionSpec& spec : OptionTable) {
        SCOPED_TRACE(std::string(spec.Name));
        const QString name = QLatin1StringView(spec.Name).toString();
        OptionsRecord changed;
        QString text;
        if (const auto* flag = std::get_if<qint16 OptionsRecord::*>(&spec.Field)) {
            const qint16 value = changed.*(*flag) == 0 ? 1 : 0;
            text = QString::number(value);
            SetOption(reg, kAccount, changed, spec, value, text);
        } else {
            text = u"x y"_s;
            SetOption(reg, kAccount, changed, spec, text);
        }
        EXPECT_NE(changed, OptionsRecord{}) << "the value differs from the default";
        EXPECT_EQ(reg.GetText(kAccount, name), text);

        OptionsRecord loaded;
        LoadOptions(reg, kAccount, loaded);
        EXPECT_EQ(loaded, changed);
        // Back to the default, so that the next row is the only change.
        reg.SaveString(kAccount, name, QLatin1StringView(spec.DefaultText).toString());
    }
}

TEST(LeadingNumber, ReadsTheNumberATextStartsWith) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},        {"12", 12},  {"  7x", 7}, {"-3", -3},   {"+2", 2},
        {"1.25", 1.25}, {".5", 0.5}, {"5.", 5},   {"2e2", 200}, {"2e", 2},
        {"2e+1", 20},   {"x1", 0},   {"-", 0},    {".", 0},     {"1,5", 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

}  // namespace
}  // namespace parlovox::app
