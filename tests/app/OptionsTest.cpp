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
