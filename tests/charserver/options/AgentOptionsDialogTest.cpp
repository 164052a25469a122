#include "charserver/options/AgentOptionsDialog.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

/// Remembers what it was asked to say, and names the engines it is given.
class RecordingSampleSpeaker final : public SampleSpeaker {
public:
    struct Said {
        QString Text;
        OutputOptions Options;
    };

    [[nodiscard]] SpeechEngines Engines() override { return Named; }
    void Say(const QString& text, const OutputOptions& options) override {
        Samples.append({text, options});
    }

    SpeechEngines Named{u"Flite"_s, u"espeak-ng"_s};
    QList<Said> Samples;
};

class AgentOptionsDialogTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    QList<OutputDeviceChoice> devices{{u"speakers"_s, u"Built-in speakers"_s},
                                      {u"headset"_s, u"USB headset"_s}};
    RecordingSampleSpeaker sample;
};

TEST_F(AgentOptionsDialogTest, ShowsTheStoredValuesOnTheOutputPage) {
    SaveOutputOptions(store, {false, 30, 140, u"headset"_s});
    AgentOptionsDialog dialog(store, devices, sample);
    dialog.ShowPage(u"output"_s);
    EXPECT_EQ(dialog.CurrentPage(), u"Output"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Character Options"_s);
    EXPECT_EQ(dialog.SpokenAudioBox()->text(), u"Play Spoken Audio"_s);
    EXPECT_EQ(dialog.Shown(), (OutputOptions{false, 30, 140, u"headset"_s}));
    dialog.ShowPage(u"no such page"_s);
    EXPECT_EQ(dialog.CurrentPage(), u"Output"_s);
}

TEST_F(AgentOptionsDialogTest, EveryChangeIsStoredAtOnce) {
    AgentOptionsDialog dialog(store, devices, sample);
    dialog.show();
    dialog.SpokenAudioBox()->click();
    EXPECT_FALSE(LoadOutputOptions(store).SpokenAudio);
    dialog.VolumeSlider()->setValue(45);
    dialog.SpeedSlider()->setValue(80);
    dialog.DeviceBox()->setCurrentIndex(dialog.DeviceBox()->findData(u"speakers"_s));
    EXPECT_EQ(LoadOutputOptions(sqlite::SqliteStore(folder.Path(u"settings.db"_s))),
              (OutputOptions{false, 45, 80, u"speakers"_s}));
    EXPECT_TRUE(dialog.StatusLabel()->isHidden());
}

TEST_F(AgentOptionsDialogTest, CancelPutsBackWhatWasStoredAtOpening) {
    SaveOutputOptions(store, {true, 70, 100, {}});
    AgentOptionsDialog dialog(store, devices, sample);
    dialog.show();
    dialog.VolumeSlider()->setValue(5);
    dialog.SpokenAudioBox()->setChecked(false);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(LoadOutputOptions(store), (OutputOptions{true, 70, 100, {}}));
    EXPECT_EQ(dialog.Shown(), (OutputOptions{true, 70, 100, {}}));
}

// A device that is unplugged stays chosen: plugging it in again brings the sound back there.
TEST_F(AgentOptionsDialogTest, AMissingDeviceIsKeptAndShownAsMissing) {
    SaveOutputOptions(store, {true, 100, 100, u"bluetooth <b>x</b>"_s});
    AgentOptionsDialog dialog(store, devices, sample);
    EXPECT_EQ(dialog.Shown().Device, u"bluetooth <b>x</b>"_s);
    EXPECT_TRUE(dialog.DeviceBox()->currentText().contains(u"not available"_s));
    dialog.VolumeSlider()->setValue(50);
    EXPECT_EQ(LoadOutputOptions(store).Device, u"bluetooth <b>x</b>"_s);
}

// The user hears what the page shows, even where another program has stored over it meanwhile,
// and with spoken audio off too; each press says it again, and nothing is stored by it.
TEST_F(AgentOptionsDialogTest, TestSaysTheSampleWithTheShownSettingsAndStoresNothing) {
    AgentOptionsDialog dialog(store, devices, sample);
    dialog.show();
    EXPECT_EQ(dialog.TestButton()->text(), u"Test"_s);
    dialog.SpokenAudioBox()->setChecked(false);
    dialog.VolumeSlider()->setValue(35);
    dialog.SpeedSlider()->setValue(150);
    dialog.DeviceBox()->setCurrentIndex(dialog.DeviceBox()->findData(u"headset"_s));
    const OutputOptions elsewhere{true, 90, 60, u"speakers"_s};
    SaveOutputOptions(store, elsewhere);

    QTest::mouseClick(dialog.TestButton(), Qt::LeftButton);
    EXPECT_EQ(LoadOutputOptions(store), elsewhere);
    dialog.VolumeSlider()->setValue(80);
    dialog.TestButton()->click();

    ASSERT_EQ(sample.Samples.size(), 2);
    EXPECT_FALSE(sample.Samples[0].Text.trimmed().isEmpty());
    EXPECT_EQ(sample.Samples[1].Text, sample.Samples[0].Text);
    EXPECT_EQ(sample.Samples[0].Options, (OutputOptions{false, 35, 150, u"headset"_s}));
    EXPECT_EQ(sample.Samples[1].Options, (OutputOptions{false, 80, 150, u"headset"_s}));
}

// The line names the engines as they started: without Flite, espeak-ng says everything; with
// no engine at all there is nothing to test.
TEST_F(AgentOptionsDialogTest, ThePageNamesTheEnginesThatStarted) {
    struct Case {
        const char* name;
        SpeechEngines engines;
        QString text;
        bool testable;
    };
    const Case cases[] = {
        {"both",
         {u"Flite"_s, u"espeak-ng"_s},
         u"Speech engine: Flite for English, espeak-ng for other languages"_s,
         true},
        {"espeak-ng alone", {u"espeak-ng"_s, u"espeak-ng"_s}, u"Speech engine: espeak-ng"_s, true},
        {"Flite alone", {u"Flite"_s, {}}, u"Speech engine: Flite, for English only"_s, true},
        {"none", {}, u"Speech engine: none could be started"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sample.Named = c.engines;
        AgentOptionsDialog dialog(store, devices, sample);
        dialog.ShowPage(u"Output"_s);
        dialog.show();
        EXPECT_EQ(dialog.EngineLabel()->text(), c.text);
        EXPECT_TRUE(dialog.EngineLabel()->isVisible());
        EXPECT_TRUE(dialog.TestButton()->isVisible());
        EXPECT_EQ(dialog.TestButton()->isEnabled(), c.testable);
    }
}

}  // namespace
}  // namespace parlovox::platform
