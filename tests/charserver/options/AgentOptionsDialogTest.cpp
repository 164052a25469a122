#include "charserver/options/AgentOptionsDialog.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

class AgentOptionsDialogTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    QList<OutputDeviceChoice> devices{{u"speakers"_s, u"Built-in speakers"_s},
                                      {u"headset"_s, u"USB headset"_s}};
};

TEST_F(AgentOptionsDialogTest, ShowsTheStoredValuesOnTheOutputPage) {
    SaveOutputOptions(store, {false, 30, 140, u"headset"_s});
    AgentOptionsDialog dialog(store, devices);
    dialog.ShowPage(u"output"_s);
    EXPECT_EQ(dialog.CurrentPage(), u"Output"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Character Options"_s);
    EXPECT_EQ(dialog.SpokenAudioBox()->text(), u"Play Spoken Audio"_s);
    EXPECT_EQ(dialog.Shown(), (OutputOptions{false, 30, 140, u"headset"_s}));
    dialog.ShowPage(u"no such page"_s);
    EXPECT_EQ(dialog.CurrentPage(), u"Output"_s);
}

TEST_F(AgentOptionsDialogTest, EveryChangeIsStoredAtOnce) {
    AgentOptionsDialog dialog(store, devices);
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
    AgentOptionsDialog dialog(store, devices);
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
    AgentOptionsDialog dialog(store, devices);
    EXPECT_EQ(dialog.Shown().Device, u"bluetooth <b>x</b>"_s);
    EXPECT_TRUE(dialog.DeviceBox()->currentText().contains(u"not available"_s));
    dialog.VolumeSlider()->setValue(50);
    EXPECT_EQ(LoadOutputOptions(store).Device, u"bluetooth <b>x</b>"_s);
}

}  // namespace
}  // namespace parlovox::platform
