#include "ui/controls/CoolListBox.h"
#include "ui/main/ProgramFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;

class MainFrmWindowTest : public test::ProgramFixture {
protected:
    /// Saves what the window shows when PARLOVOX_SHOT_DIR names a folder.
    void Shot(const QString& name) {
        const QString dir = qEnvironmentVariable("PARLOVOX_SHOT_DIR");
        if (!dir.isEmpty()) window.grab().save(dir + u'/' + name + u".png"_s);
    }
};

TEST_F(MainFrmWindowTest, EveryControlTheBehaviourNamesIsInTheWindow) {
    for (const std::string_view name : MainFrmControls) {
        if (name == "MainFrm") continue;  // the window itself
        EXPECT_NE(
            window.findChild<QObject*>(QString::fromLatin1(name.data(), qsizetype(name.size()))),
            nullptr)
            << name;
    }
}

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

TEST_F(MainFrmWindowTest, TheTrayPopsUpAnEnabledMenuWithItsEntries) {
    auto* tray = window.findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr) << "the first load pass adds the tray icon";
    QMenu* menu = tray->contextMenu();
    ASSERT_EQ(menu, window.SystemMenu());
    // A disabled menu does not open at all.
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(window.menuBar()->actions().contains(menu->menuAction()))
        << "the tray menu is not in the menu bar";
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(entries, (QStringList{u"&Minimize Parlovox"_s, u"-"_s,
                                    u"&Stop Reading Conversation"_s, u"Stop &Talking"_s,
                                    u"More &Options..."_s, u"-"_s, u"E&xit Parlovox"_s}));
    EXPECT_FALSE(menu->actions().at(2)->isEnabled()) << "nothing is being read";
    EXPECT_TRUE(menu->actions().at(3)->isEnabled()) << "characters may talk at any time";
    EXPECT_TRUE(menu->actions().at(6)->isEnabled());

    // Another load pass (a sign-in) leaves it enabled too.
    program->MainFrm().Form_Load();
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(MainFrmWindowTest, WithoutANotificationAreaTheWindowGoesToTheTaskBar) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen desktop has none";
    EXPECT_FALSE(window.HidesToTray());
    window.findChild<QAction*>(u"ParlovoxMenuMinimize"_s)->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(MainFrmWindowTest, AnotherCopyBringsTheWindowBackToTheFront) {
    // Put away (minimised here, where there is no tray): the call restores it.
    window.findChild<QAction*>(u"ParlovoxMenuMinimize"_s)->trigger();
    ASSERT_TRUE(window.isMinimized());
    program->MainFrm().BringToFront();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(program->MainFrm().WindowHidden());
    EXPECT_EQ(window.findChild<QAction*>(u"SystemMenuRestoreWindow"_s)->text(),
              u"&Minimize Parlovox"_s);
    // Shown already: it stays shown.
    program->MainFrm().BringToFront();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(program->MainFrm().WindowHidden());
}

}  // namespace
}  // namespace parlovox::ui
