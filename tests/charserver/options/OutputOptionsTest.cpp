#include "charserver/options/OutputOptions.h"
#include "platform/PlatformError.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

class OutputOptionsTest : public ::testing::Test {
protected:
    void Put(const QString& name, const StoredValue& value) {
        store.Write(OutputOptionsKey(), name, value);
    }

    test::TempFolder folder;
    sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
};

TEST_F(OutputOptionsTest, ANewUserHearsTheDefaultOutputAtFullVolume) {
    EXPECT_EQ(LoadOutputOptions(store), OutputOptions{});
    EXPECT_TRUE(OutputOptions{}.SpokenAudio);
}

TEST_F(OutputOptionsTest, WhatIsSavedIsReadBackBySomeoneElse) {
    const OutputOptions options{false, 35, 150, u"alsa_output.usb-headset"_s};
    SaveOutputOptions(store, options);
    EXPECT_EQ(LoadOutputOptions(sqlite::SqliteStore(folder.Path(u"settings.db"_s))), options);
}

/// A store whose writes fail, as a full disk's do; it notes what it was given.
class RefusingStore final : public SettingsStore {
public:
    std::optional<StoredValue> Read(const QString&, const QString&) const override { return {}; }
    QList<StoredEntry> Values(const QString&) const override { return {}; }
    bool KeyExists(const QString&) const override { return false; }
    void Write(const QString&, const QString& name, const StoredValue&) override {
        Given << name;
        throw PlatformError("database or disk is full");
    }
    void Remove(const QString&, const QString&) override {}
    QStringList Given;
};

TEST(OutputOptionsSaving, EveryValueIsHandedToAStoreThatFailsAndTheFailureIsReported) {
    RefusingStore store;
    EXPECT_THROW(SaveOutputOptions(store, OutputOptions{}), PlatformError);
    EXPECT_EQ(store.Given,
              (QStringList{u"SpokenAudio"_s, u"Volume"_s, u"SpeechSpeed"_s, u"Device"_s}));
}

// A value damaged by hand or by an older version reads as something usable, never as silence
// or a speed the engine cannot keep.
TEST_F(OutputOptionsTest, DamagedValuesReadAsTheNearestUsableOne) {
    const struct {
        const char* name;
        StoredValue value;
        OutputOptions expected;
    } cases[] = {
        {"Volume", u"250"_s, {true, 100, 100, {}}},
        {"Volume", u"-4"_s, {true, 0, 100, {}}},
        {"Volume", u"loud"_s, {true, 100, 100, {}}},
        {"Volume", QByteArray("\x50", 1), {true, 100, 100, {}}},
        {"SpeechSpeed", u"10"_s, {true, 100, 50, {}}},
        {"SpeechSpeed", u" 120 "_s, {true, 100, 120, {}}},
        {"SpeechSpeed", u"99999999999999"_s, {true, 100, 100, {}}},
        {"SpokenAudio", u"0"_s, {false, 100, 100, {}}},
        {"SpokenAudio", u"yes"_s, {true, 100, 100, {}}},
        {"SpokenAudio", QByteArray(1, '\0'), {true, 100, 100, {}}},
    };
    for (const auto& c : cases) {
        store.Remove(OutputOptionsKey(), u"Volume"_s);
        store.Remove(OutputOptionsKey(), u"SpeechSpeed"_s);
        store.Remove(OutputOptionsKey(), u"SpokenAudio"_s);
        Put(QString::fromLatin1(c.name), c.value);
        EXPECT_EQ(LoadOutputOptions(store), c.expected) << c.name;
    }
}

TEST_F(OutputOptionsTest, TheSettingsAreTheSameForEveryAccount) {
    EXPECT_FALSE(OutputOptionsKey().contains(u"@"_s));
    SaveOutputOptions(store, {false, 10, 60, {}});
    EXPECT_EQ(store.Values(OutputOptionsKey()).size(), 4);
    EXPECT_FALSE(store.KeyExists(u"Software\\Parlovox\\Parlovox Agent"_s));
}

TEST_F(OutputOptionsTest, TheFollowerReportsAChangeFromAnotherProcessOnce) {
    QList<OutputOptions> seen;
    OutputOptionsFollower follower(store, [&](const OutputOptions& o) { seen.append(o); });
    follower.Poll();
    EXPECT_TRUE(seen.isEmpty());

    {
        sqlite::SqliteStore window(folder.Path(u"settings.db"_s));
        SaveOutputOptions(window, {true, 40, 100, {}});
    }
    follower.Poll();
    follower.Poll();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Volume, 40);
    EXPECT_EQ(follower.Current().Volume, 40);

    // Written again with the same values: nothing to report.
    {
        sqlite::SqliteStore window(folder.Path(u"settings.db"_s));
        SaveOutputOptions(window, {true, 40, 100, {}});
    }
    follower.Poll();
    EXPECT_EQ(seen.size(), 1);
}

}  // namespace
}  // namespace parlovox::platform
