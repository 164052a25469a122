#include "platform/agent/recording/RecordingAgent.h"
#include "platform/messenger/sim/SimMessenger.h"
#include "platform/shell/recording/RecordingShell.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/TempFolder.h"
#include "ui/Program.h"
#include "ui/controls/CoolListBox.h"
#include "ui/main/MainFrmWindow.h"
#include "ui/main/QtFormHost.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;

class NoOtherCopy final : public platform::InstanceLock {
public:
    bool AnotherCopyRunning() override { return false; }
};

/// The whole program with its real main window, on the simulated client.
class MainFrmWindowTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    platform::SimMessenger messenger;
    std::unique_ptr<platform::RecordingAgent> agent;
    platform::RecordingShell shell;
    platform::VirtualClock clock;
    NoOtherCopy lock;
    std::unique_ptr<platform::sqlite::SqliteStore> store;
    MainFrmWindow window;
    QtFormHost forms{&window};
    std::unique_ptr<Program> program;

    void SetUp() override {
        QDir().mkpath(folder.Path(u"agent/msagent/chars"_s));
        platform::RecordingAgent::Setup setup;
        setup.CharacterFolder = folder.Path(u"agent/msagent/chars"_s);
        agent = std::make_unique<platform::RecordingAgent>(setup);
        store = std::make_unique<platform::sqlite::SqliteStore>(folder.Path(u"s.db"_s));
        messenger.Status = platform::StatusOnline;
        messenger.SigninName = u"me@x"_s;
        messenger.FriendlyName = u"<b>Me</b> :)"_s;
        program = std::make_unique<Program>(
            ProgramAdapters{*store,
                            messenger,
                            *agent,
                            shell,
                            clock,
                            lock,
                            window,
                            forms,
                            {folder.Path(u"program"_s), QString(), folder.Path(u"agent"_s)},
                            app::SiteAddress{u"localhost"_s, 80},
                            u"help@localhost"_s,
                            {}});
        window.Attach(program->MainFrm());
        program->Start();
        messenger.OpenWindow(100, {{u"ann@x"_s, u"Ann"_s}, {u"bob@x"_s, u"<i>Bob</i>"_s}},
                             QString(), {}, platform::SimMessenger::DefaultChildren());
        messenger.OpenWindow(200, {{u"cy@x"_s, u"Cy"_s}}, QString(), {},
                             platform::SimMessenger::DefaultChildren());
    }

    template <typename T>
    T* Find(const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }

    /// Saves what the window shows when PARLOVOX_SHOT_DIR names a folder.
    void Shot(const QString& name) {
        const QString dir = qEnvironmentVariable("PARLOVOX_SHOT_DIR");
        if (!dir.isEmpty()) window.grab().save(dir + u'/' + name + u".png"_s);
    }
};

TEST_F(MainFrmWindowTest, ShowsTheConversationPanelWithPlainTextNames) {
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), u"Parlovox v2.1.0"_s);
    EXPECT_FALSE(Find<QWidget>("SignOutFrame")->isVisible());
    EXPECT_EQ(Find<QGroupBox>("MainFrame")->title(), u"<b>Me</b> - Online (0 Unread)"_s);
    EXPECT_TRUE(Find<QPushButton>("StartConvButt")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("StartConvButt")->text(),
              u"&Start Reading Selected Conversation"_s);
    EXPECT_EQ(window.ConversationsList()->Model().GetItemCount(), 2);
    EXPECT_EQ(window.ConversationsList()->Model().Item(1)->Text, u"Ann, <i>Bob</i>"_s);
    EXPECT_FALSE(Find<QGroupBox>("ParlovoxFrame")->isEnabled());
    Shot(u"main-signed-in"_s);
}

TEST_F(MainFrmWindowTest, OptionsPanelWidensTheWindowAndStoresChanges) {
    const int narrow = window.width();
    QTest::mouseClick(Find<QPushButton>("ReadOptnsButt"), Qt::LeftButton);
    EXPECT_GT(window.width(), narrow + 250);
    EXPECT_EQ(Find<QPushButton>("ReadOptnsButt")->text(), u"<- Hide &Options"_s);
    EXPECT_TRUE(Find<QGroupBox>("CharFrame")->isEnabled());
    Shot(u"main-options"_s);

    QTest::mouseClick(Find<QCheckBox>("HideIdleCheck"), Qt::LeftButton);
    EXPECT_EQ(program->State().Options.AutoHideIdleChar, 1);
    EXPECT_EQ(program->Reg().GetText(u"Software\\Parlovox\\me@x"_s, u"AutoHideIdleChar"_s), u"1"_s);

    QTest::mouseClick(Find<QPushButton>("ReadOptnsButt"), Qt::LeftButton);
    EXPECT_EQ(window.width(), narrow);
}

TEST_F(MainFrmWindowTest, SigningOutShowsTheSignedOutPanel) {
    messenger.RaiseSignout();
    EXPECT_TRUE(Find<QWidget>("SignOutFrame")->isVisible());
    EXPECT_EQ(window.ConversationsList()->Model().GetItemCount(), 0);
    // The options panel does not open while signed out.
    QTest::mouseClick(Find<QPushButton>("ReadOptnsButt"), Qt::LeftButton);
    EXPECT_FALSE(Find<QGroupBox>("ParlovoxFrame")->isEnabled());
    Shot(u"main-signed-out"_s);
}

TEST_F(MainFrmWindowTest, ClosingTheWindowNeverEndsTheProgramNorLosesTheWindow) {
    window.close();
    EXPECT_FALSE(shell.Ended);
    // Without a notification area the window is minimised rather than hidden.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Find<QWidget>("MainFrame")->window(), &window);
}

}  // namespace
}  // namespace parlovox::ui
