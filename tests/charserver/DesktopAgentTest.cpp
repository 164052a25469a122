#include "charserver/DesktopAgent.h"
#include "charserver/charfile/CharFileWriter.h"
#include "charserver/options/OutputOptions.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/TempFolder.h"
#include "support/TinyCharacter.h"
#include "support/ToneSpeaker.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace parlovox::platform::desktop {
namespace {

using namespace Qt::StringLiterals;

class DesktopAgentTest : public ::testing::Test {
protected:
    static void StoreDevice(SettingsStore& where, const QString& device) {
        OutputOptions options = LoadOutputOptions(where);
        options.Device = device;
        SaveOutputOptions(where, options);
    }
    /// As the settings program does: through a store of its own on the same file.
    void StoreDeviceElsewhere(const QString& device) {
        sqlite::SqliteStore other(folder.Path(u"settings.db"_s));
        StoreDevice(other, device);
    }
    std::unique_ptr<DesktopAgent> Make() {
        return std::make_unique<DesktopAgent>(
            DesktopAgent::Parts{store, clock, std::make_unique<test::ToneSpeaker>(),
                                [this](const QString& page) { pages << page; }});
    }

    test::TempFolder folder;
    sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    VirtualClock clock;
    QStringList pages;
};

TEST_F(DesktopAgentTest, TheStoredDeviceOpensOnTheFirstTurnOfTheEventLoop) {
    StoreDevice(store, u"no-such-device"_s);
    const auto agent = Make();
    EXPECT_FALSE(agent->Device().has_value()) << "the start does not wait for the sound server";
    QCoreApplication::processEvents();
    EXPECT_EQ(agent->Device(), u"no-such-device"_s);
    // A device that is not there leaves a silent output playing, so the voices go on.
    EXPECT_NE(agent->Output().Output(), nullptr);
}

TEST_F(DesktopAgentTest, ADeviceTheSettingsWindowStoresIsFollowedWithinASecond) {
    StoreDevice(store, u"first"_s);
    const auto agent = Make();
    QCoreApplication::processEvents();
    StoreDeviceElsewhere(u"second"_s);
    clock.Advance(DesktopAgent::FollowIntervalMs - 1);
    EXPECT_EQ(agent->Device(), u"first"_s);
    clock.Advance(1);
    EXPECT_EQ(agent->Device(), u"second"_s);
}

TEST_F(DesktopAgentTest, ThePropertySheetOpensTheSettingsWindowAtItsPage) {
    const auto agent = Make();
    agent->Characters().Connect();
    agent->Characters().ShowPropertySheet(u"Output"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(pages, QStringList{u"Output"_s});
}

TEST_F(DesktopAgentTest, EndsWhileACharacterIsSpeaking) {
    const QString file = folder.Path(u"alpha.acs"_s);
    charfile::WriteCharacterFile(test::TinyCharacter(u"alpha"_s), file);
    auto agent = Make();
    QCoreApplication::processEvents();
    Agent& characters = agent->Characters();
    characters.Connect();
    characters.Load(u"ann@x"_s, file);
    const auto character = characters.Character(u"ann@x"_s);
    character->Show();
    character->Speak(u"A line that is still being said when the program ends."_s, QString());
    clock.Advance(100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(agent->Speaking().Busy(u"ann@x"_s));
    agent.reset();  // the agent, the speech, the output and the mixer go, in that order
}

// The settings window names the engines the way they report themselves.
TEST(DesktopAgentSpeaker, SaysEnglishWithFliteAndOtherLanguagesWithEspeakNg) {
    const std::unique_ptr<LineSpeaker> speaker = DesktopAgent::ProgramSpeaker();
    SpokenLine line;
    line.Language = 1033;
    EXPECT_EQ(speaker->EngineFor(line), u"Flite"_s);
    line.Language = 1031;
    EXPECT_EQ(speaker->EngineFor(line), u"espeak-ng"_s);
}

}  // namespace
}  // namespace parlovox::platform::desktop
