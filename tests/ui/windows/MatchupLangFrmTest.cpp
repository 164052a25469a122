#include "app/Folders.h"
#include "app/FormHandOffs.h"
#include "app/RegFunctions.h"
#include "characters/MatchupStore.h"
#include "demo/client/SimMessenger.h"
#include "platform/shell/recording/RecordingShell.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/TempFolder.h"
#include "ui/controls/CoolListBox.h"
#include "ui/controls/ImgListBox.h"
#include "ui/main/QtFormHost.h"
#include "ui/windows/LangFRM.h"
#include "ui/windows/MatchupFrm.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;

void Shot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("PARLOVOX_SHOT_DIR");
    if (!dir.isEmpty()) widget.grab().save(dir + u'/' + name + u".png"_s);
}

void DropText(QWidget* target, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}

TEST(LangFRM, OpensOnTheCharactersLanguageAndEscAppliesTheSelection) {
    app::LanguageChoice choice{1033};
    platform::RecordingShell shell;
    int closed = 0;
    LangFRM window({choice, shell, app::SiteAddress{u"localhost"_s, 80}, [&closed] { ++closed; }},
                   nullptr);
    window.show();
    controls::CoolListModel& list = window.Controller().LanguageList();
    EXPECT_EQ(list.GetItemCount(), 31);
    EXPECT_EQ(list.GetSelectedKey(), u"%1033"_s);
    EXPECT_TRUE(list.IsItemVisible(list.Selected()));
    Shot(window, u"langfrm"_s);

    window.close();  // the title bar's close box
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(choice.ChosenLanguageId, std::nullopt);

    list.SelectKey(u"%3082"_s, true);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(choice.ChosenLanguageId, 3082);
    EXPECT_EQ(closed, 1);
}

TEST(LangFRM, CloseMakesNoChoiceAndGetMoreOpensThePage) {
    app::LanguageChoice choice{1036};
    platform::RecordingShell shell;
    LangFRM window({choice, shell, app::SiteAddress{u"localhost"_s, 80}, [] {}}, nullptr);
    window.Controller().LanguageList().SelectKey(u"%1031"_s, true);
    QTest::mouseClick(window.findChild<QPushButton*>(u"CloseButt"_s), Qt::LeftButton);
    EXPECT_EQ(choice.ChosenLanguageId, std::nullopt) << "the selection was not chosen";
    EXPECT_EQ(choice.LanguageId, 1036);
    QTest::mouseClick(window.findChild<QPushButton*>(u"GetLangButt"_s), Qt::LeftButton);
    ASSERT_EQ(shell.Launches.size(), 1);
    EXPECT_EQ(shell.Launches[0].Target, u"http://localhost/parlovox/download/langauges.html"_s);
}

TEST(LangFRM, ShownByTheFormHostEachShowingOpensOnItsOwnLanguageAndAnswersOnlyItsOpener) {
    platform::RecordingShell shell;
    QtFormHost forms{nullptr};
    int made = 0;
    forms.Register<app::LanguageChoice>(
        u"LangFRM"_s, [&](QWidget* owner, app::LanguageChoice& choice) -> QDialog* {
            ++made;
            return new LangFRM({choice, shell, app::SiteAddress{u"localhost"_s, 80},
                                [&forms] { forms.UnloadForm(u"LangFRM"_s); }},
                               owner);
        });
    // The user's part, once the window runs; it always ends the showing with a button.
    QString openedOn;
    const auto onceShown = [&](const QString& select, const QString& button) {
        QTimer::singleShot(0, [&forms, &openedOn, select, button] {
            auto* window = dynamic_cast<LangFRM*>(forms.Form(u"LangFRM"_s));
            ASSERT_NE(window, nullptr);
            openedOn = window->Controller().LanguageList().GetSelectedKey();
            window->Controller().LanguageList().SelectKey(select, true);
            QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
        });
    };

    app::LanguageChoice first{1033};
    onceShown(u"%3082"_s, u"ChangeButt"_s);
    forms.ShowModalForm(u"LangFRM"_s, first);
    EXPECT_EQ(openedOn, u"%1033"_s);
    EXPECT_EQ(first.ChosenLanguageId, 3082);
    EXPECT_FALSE(forms.IsFormLoaded(u"LangFRM"_s));

    // The next character's window knows nothing of the last answer.
    app::LanguageChoice second{1036};
    onceShown(u"%1031"_s, u"CloseButt"_s);
    forms.ShowModalForm(u"LangFRM"_s, second);
    EXPECT_EQ(openedOn, u"%1036"_s);
    EXPECT_EQ(second.ChosenLanguageId, std::nullopt);
    EXPECT_EQ(first.ChosenLanguageId, 3082);
    EXPECT_EQ(made, 2);

    // Without a language to open on there is no window to show.
    forms.ShowForm(u"LangFRM"_s, true);
    app::PictureDownload notALanguage{u"alpha"_s};
    forms.ShowModalForm(u"LangFRM"_s, notALanguage);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(forms.IsFormLoaded(u"LangFRM"_s));
}

class MatchupFrmTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"s.db"_s)};
    app::RegFunctions reg{store};
    app::ProcessState state;
    characters::MatchupStore matchups{reg, state};
    platform::SimMessenger messenger;
    platform::RecordingShell shell;
    platform::VirtualClock clock;
    QtFormHost forms{nullptr};
    QStringList characterFiles;
    int closed = 0;

    void SetUp() override {
        state.AccountKey = u"Software\\Parlovox\\me@x"_s;
        state.CharPicsFolder = folder.Path(u"CharPics"_s);
        QDir().mkpath(state.CharPicsFolder);
        messenger.Contacts = {
            {u"ann@x"_s, u"Ann"_s}, {u"bob (work)@x"_s, u"Bob"_s}, {u"cy@x"_s, u"Cy"_s}};
    }
    std::unique_ptr<MatchupFrm> Open() {
        matchups.LoadMatchupsFromRegistry();
        return std::make_unique<MatchupFrm>(
            MatchupFrmController::Dependencies{
                matchups, state.CharPicsFolder, forms, clock, shell,
                app::SiteAddress{u"localhost"_s, 80}, [this] { return messenger.MyContacts(); },
                [this] { return characterFiles; }, app::FileExists, [this] { ++closed; }},
            nullptr);
    }
};

TEST_F(MatchupFrmTest, ShowsUnmatchedContactsAndOnePanelPerCharacter) {
    characterFiles = {u"alpha.acs"_s, u"beta.acs"_s, u"gamma.acs"_s};
    matchups.MakeMatchup(u"cy@x"_s, u"gone"_s);
    auto window = Open();
    window->show();
    controls::CoolListModel& contacts = window->Controller().ContactList();
    EXPECT_EQ(contacts.GetItemCount(), 2);
    EXPECT_EQ(contacts.Item(2)->Text, u"bob @x"_s)
        << "parenthesised parts are left out of the text";
    EXPECT_EQ(contacts.Item(2)->Key, u"bob (work)@x"_s);
    const controls::ImgListModel& column = window->Controller().MatchUpList();
    ASSERT_EQ(column.GetListCount(), 4) << "three files and the matched character without a file";
    EXPECT_EQ(column.Panels()[3]->Caption, u"gone"_s);
    EXPECT_EQ(column.Panels()[3]->Items->Item(1)->Text, u"cy@x"_s);
    Shot(*window, u"matchupfrm"_s);

    window->close();
    EXPECT_TRUE(window->isVisible()) << "only Done closes it";
    QTest::mouseClick(window->findChild<QPushButton*>(u"DoneButt"_s), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
}

TEST_F(MatchupFrmTest, DropsMakeMoveAndBreakMatchupsAtOnce) {
    characterFiles = {u"alpha.acs"_s, u"beta.acs"_s};
    auto window = Open();
    const QString path = u"Software\\Parlovox\\me@x\\Matchup"_s;
    DropText(window->MatchUpList()->List(0), u"ann@x"_s);
    EXPECT_EQ(reg.GetText(path, characters::EncodeContactKey(u"ann@x"_s)), u"alpha"_s);
    EXPECT_FALSE(window->Controller().ContactList().KeyExists(u"ann@x"_s));

    DropText(window->MatchUpList()->List(1), u"ann@x"_s);
    EXPECT_EQ(reg.GetText(path, characters::EncodeContactKey(u"ann@x"_s)), u"beta"_s);
    EXPECT_EQ(window->MatchUpList()->List(0)->Model().GetItemCount(), 0);
    EXPECT_EQ(window->MatchUpList()->List(1)->Model().GetItemCount(), 1);

    DropText(window->ContactList(), u"ann@x"_s);
    EXPECT_EQ(reg.GetText(path, characters::EncodeContactKey(u"ann@x"_s)), QString());
    EXPECT_TRUE(window->Controller().ContactList().KeyExists(u"ann@x"_s));
    EXPECT_EQ(window->MatchUpList()->List(1)->Model().GetItemCount(), 0);
}

TEST_F(MatchupFrmTest, APictureClickFetchesThatCharactersPictureAndShowsItOnceItIsThere) {
    characterFiles = {u"alpha.acs"_s, u"beta.acs"_s};
    const auto picture = [this](const QString& name) {
        return state.CharPicsFolder + u'/' + name + u".gif"_s;
    };
    const auto makePicture = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    makePicture(picture(u"alpha"_s));
    // The download window: it fetches the picture it was handed the name of, or fails to, and
    // is gone once it has run.
    QStringList fetched;
    bool arrives = false;
    forms.Register<app::PictureDownload>(
        u"ImgDownFrm"_s, [&](QWidget* owner, app::PictureDownload& download) -> QDialog* {
            fetched << download.DownloadCharacterName;
            if (arrives) makePicture(picture(download.DownloadCharacterName));
            QTimer::singleShot(0, [this] { forms.UnloadForm(u"ImgDownFrm"_s); });
            return new QDialog(owner);
        });
    auto window = Open();
    controls::ImgListModel& column = window->Controller().MatchUpList();
    const int alpha = column.GetPositionFromKey(u"alpha"_s);
    const int beta = column.GetPositionFromKey(u"beta"_s);
    const auto& betaPanel = *column.Panels()[size_t(beta)];

    column.ItemImage_Click(alpha);
    EXPECT_TRUE(fetched.isEmpty()) << "alpha has its picture";

    column.ItemImage_Click(beta);
    EXPECT_EQ(fetched, QStringList{u"beta"_s});
    EXPECT_TRUE(betaPanel.Picture.isEmpty()) << "nothing arrived";
    EXPECT_TRUE(betaPanel.PictureClickable);

    arrives = true;
    column.ItemImage_Click(beta);
    EXPECT_EQ(fetched, (QStringList{u"beta"_s, u"beta"_s}));
    EXPECT_EQ(betaPanel.Picture, picture(u"beta"_s));
    EXPECT_FALSE(betaPanel.PictureClickable);
}

TEST_F(MatchupFrmTest, TwoFillerPanelsWithoutCharactersAndNoDropOnThem) {
    auto window = Open();
    const controls::ImgListModel& column = window->Controller().MatchUpList();
    ASSERT_EQ(column.GetListCount(), 2);
    EXPECT_TRUE(column.Panels()[0]->Caption.isEmpty());
    EXPECT_FALSE(window->MatchUpList()->Frame(1)->isEnabled());
    window->Controller().MatchUpList().DropOnPanel(0, u"ann@x"_s);
    EXPECT_FALSE(matchups.HasMatchup(u"ann@x"_s));
}

TEST_F(MatchupFrmTest, ScrollsOnePanelInThirteenTimerSteps) {
    characterFiles = {u"a.acs"_s, u"b.acs"_s, u"c.acs"_s};
    auto window = Open();
    controls::ImgListModel& column = window->Controller().MatchUpList();
    QPushButton* up = window->MatchUpList()->ScrollButton(0);
    QPushButton* down = window->MatchUpList()->ScrollButton(1);
    EXPECT_FALSE(up->isEnabled());
    ASSERT_TRUE(down->isEnabled());

    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_TRUE(column.ScrollBusy());
    clock.Advance(15 * 6);
    EXPECT_EQ(column.Panels()[0]->Top, -6 * 195) << "halfway, drawn step by step";
    clock.Advance(15 * 20);
    EXPECT_FALSE(column.ScrollBusy());
    EXPECT_EQ(column.Panels()[0]->Top, -controls::ImgListModel::PanelHeight);
    EXPECT_EQ(column.Panels()[2]->Top, controls::ImgListModel::PanelHeight);
    EXPECT_EQ(column.TopPanel(), 2);
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());

    // Ten drag-over notifications on the up button scroll back.
    for (int i = 0; i < 10; ++i)
        column.ScrollButt_DragOver(0);
    clock.Advance(15 * 20);
    EXPECT_EQ(column.TopPanel(), 1);
    EXPECT_EQ(column.Panels()[0]->Top, 0);
}

TEST_F(MatchupFrmTest, AWheelNotchScrollsThePanelsAsTheScrollButtonsDo) {
    characterFiles = {u"a.acs"_s, u"b.acs"_s, u"c.acs"_s};
    auto window = Open();
    controls::ImgListModel& column = window->Controller().MatchUpList();
    const auto wheel = [](QWidget* target, int turn) {
        const QPointF at(10, 10);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };

    wheel(window->MatchUpList(), 120);  // up: the up button is disabled at the top
    EXPECT_FALSE(column.ScrollBusy());
    wheel(window->MatchUpList(), -60);  // half a notch
    EXPECT_FALSE(column.ScrollBusy());
    wheel(window->MatchUpList(), -60);
    EXPECT_TRUE(column.ScrollBusy());
    clock.Advance(15 * 20);
    EXPECT_EQ(column.TopPanel(), 2);

    wheel(window->MatchUpList(), -120);  // down is disabled now
    clock.Advance(15 * 20);
    EXPECT_EQ(column.TopPanel(), 2);

    // A panel's list with nothing to scroll leaves the turn to the column around it (the
    // desktop's own wheel events go on to the parent; synthesised ones stop here).
    EXPECT_FALSE(wheel(window->MatchUpList()->List(1), 120));
    wheel(window->MatchUpList(), 120);
    clock.Advance(15 * 20);
    EXPECT_EQ(column.TopPanel(), 1);
    EXPECT_EQ(column.Panels()[0]->Top, 0);
}

}  // namespace
}  // namespace parlovox::ui
