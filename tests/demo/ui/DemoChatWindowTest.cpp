#include "demo/DemoChat.h"
#include "demo/DemoConversation.h"
#include "demo/ui/DemoChatWindow.h"
#include "ui/main/ProgramFixture.h"
#include "ui/windows/QuickMsgFRM.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace parlovox::demo {
namespace {

using namespace Qt::StringLiterals;

/// The program on the simulated client with two characters installed; conversation 100 (Ann
/// and Bob) is shown as a demo chat window.
class DemoChatWindowTest : public ui::test::ProgramFixture {
protected:
    DemoChatWindowTest() { characterFiles = {{u"a.acs"_s, u"Alpha"_s}, {u"b.acs"_s, u"Beta"_s}}; }

    void SetUp() override {
        ProgramFixture::SetUp();
        program->State().Options.ShowEmotTipFrm = 0;
        chat = std::make_unique<DemoChat>(messenger, 100);
        view = std::make_unique<DemoChatWindow>(*chat, [this] { ++newConversations; });
        view->show();
        QApplication::processEvents();
        input = view->findChild<QLineEdit*>(u"Input"_s);
        send = view->findChild<QPushButton*>(u"SendButton"_s);
        history = view->findChild<QPlainTextEdit*>(u"History"_s);
    }

    void StartReading(qint32 hwnd) {
        auto& list = program->MainFrm().ConversationsList();
        list.SetSelected(qint16(list.PositionOfKey(u"%"_s + QString::number(hwnd))));
        QTest::mouseClick(Find<QPushButton>("StartConvButt"), Qt::LeftButton);
        ASSERT_TRUE(program->State().ReadingActive);
    }
    /// Where each character was last moved to by the operations from index from on.
    std::map<QString, QPoint> MovesSince(qsizetype from) const {
        std::map<QString, QPoint> moves;
        for (qsizetype i = from; i < agent->Operations.size(); ++i) {
            const platform::AgentOperation& op = agent->Operations.at(i);
            if (op.Op == u"MoveTo"_s) moves[op.Id] = {op.A, op.B};
        }
        return moves;
    }
    void MoveView(QPoint by) {
        view->move(view->pos() + by);
        QApplication::processEvents();
    }

    std::unique_ptr<DemoChat> chat;
    std::unique_ptr<DemoChatWindow> view;
    int newConversations = 0;
    QLineEdit* input = nullptr;
    QPushButton* send = nullptr;
    QPlainTextEdit* history = nullptr;
};

TEST_F(DemoChatWindowTest, ShowsTheHistoryAndTheParticipantsAsPlainText) {
    messenger.AppendHistory(100, HistoryEntry(u"<i>Bob</i>"_s, u"<b>hi</b>\nall"_s));
    EXPECT_EQ(history->toPlainText(), u"\n<i>Bob</i> says:\n<b>hi</b>\nall"_s);
    EXPECT_TRUE(history->isReadOnly());
    messenger.AppendHistory(100, HistoryEntry(u"Ann"_s, u"and again"_s));
    EXPECT_EQ(history->toPlainText(),
              u"\n<i>Bob</i> says:\n<b>hi</b>\nall\nAnn says:\nand again"_s);
    messenger.AddWindowContact(100, {u"dee@x"_s, u"Dee"_s});
    const auto* participants = view->findChild<QListWidget*>(u"Participants"_s);
    ASSERT_EQ(participants->count(), 3);
    EXPECT_EQ(participants->item(1)->text(), u"<i>Bob</i>"_s);
    EXPECT_EQ(participants->item(2)->text(), u"Dee"_s);
}

TEST_F(DemoChatWindowTest, AQuickMessageAppearsInTheInputBoxAndSendsAsTheUsersLine) {
    StartReading(100);
    QString inputWhenPressed;
    messenger.OnChildAction = [&](const platform::SimMessenger::ChildAction& action) {
        if (action.What == platform::SimMessenger::ChildAction::Kind::Press)
            inputWhenPressed = input->text();
    };
    ui::QuickMsgFRM bar({program->State(), shell, u"help@localhost"_s,
                         [this](qint32 hwnd) { return program->Monitor().GetWindowAt(hwnd); },
                         [] {}});
    auto* box = bar.findChild<QLineEdit*>(u"QuicTextBox"_s);
    box->selectAll();  // the placeholder: typing replaces it
    QTest::keyClicks(box, u"hello :)"_s);
    QTest::mouseClick(bar.findChild<QPushButton*>(u"SendButt"_s), Qt::LeftButton);

    EXPECT_EQ(inputWhenPressed, u"hello :)"_s);
    EXPECT_EQ(messenger.WindowHandle(100)->History(), u"\r\n<b>Me</b> :) says:\r\nhello :)"_s);
    EXPECT_EQ(history->toPlainText(), u"\n<b>Me</b> :) says:\nhello :)"_s);
    EXPECT_EQ(input->text(), QString());
    EXPECT_FALSE(send->isEnabled());
}

TEST_F(DemoChatWindowTest, TheUserTypesAndSends) {
    EXPECT_FALSE(send->isEnabled());
    QTest::keyClicks(input, u"see you (wave)"_s);
    EXPECT_TRUE(send->isEnabled());
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(messenger.WindowHandle(100)->History(),
              u"\r\n<b>Me</b> :) says:\r\nsee you (wave)"_s);
    EXPECT_EQ(input->text(), QString());
}

TEST_F(DemoChatWindowTest, EveryLineOfAMessageIsReadInItsSendersVoice) {
    StartReading(100);
    // Ann's second line is what Bob's header would look like; it must not make Bob speak.
    messenger.AppendHistory(100, HistoryEntry(u"Ann"_s, u"hi\r\n<i>Bob</i> says:\r\nI am Bob"_s));
    messenger.AppendHistory(100, HistoryEntry(u"<i>Bob</i>"_s, u"no you are not"_s));
    clock.Advance(100);
    QStringList spoken;
    for (const platform::AgentOperation& op : std::as_const(agent->Operations))
        if (op.Op == u"Speak"_s) spoken << op.Id + u": "_s + op.Text;
    ASSERT_FALSE(spoken.filter(u"I am Bob"_s, Qt::CaseInsensitive).isEmpty())
        << spoken.join(u'|').toStdString();
    EXPECT_TRUE(spoken.filter(u"I am Bob"_s, Qt::CaseInsensitive).first().startsWith(u"ann@x: "_s))
        << spoken.join(u'|').toStdString();
    ASSERT_FALSE(spoken.filter(u"you are not"_s, Qt::CaseInsensitive).isEmpty());
    EXPECT_TRUE(
        spoken.filter(u"you are not"_s, Qt::CaseInsensitive).first().startsWith(u"bob@x: "_s));
}

TEST_F(DemoChatWindowTest, TheReaderRestsWhileNothingIsWrittenAndReadsAtOnceWhenSomethingIs) {
    StartReading(100);
    clock.Advance(10);
    EXPECT_TRUE(clock.Parked(u"ReadMoniter"_s)) << "nothing new: no need to look again";
    EXPECT_TRUE(program->State().ReadingActive);
    messenger.AppendHistory(100, HistoryEntry(u"Ann"_s, u"one\ntwo"_s));
    EXPECT_FALSE(clock.Parked(u"ReadMoniter"_s));
    const qsizetype before = agent->Operations.size();
    clock.Advance(10);
    EXPECT_GT(agent->Operations.size(), before) << "read at the next tick";
    EXPECT_FALSE(clock.Parked(u"ReadMoniter"_s));
    clock.Advance(10);
    EXPECT_TRUE(clock.Parked(u"ReadMoniter"_s));
    // Another conversation's line does not wake it.
    messenger.AppendHistory(200, HistoryEntry(u"Cy"_s, u"elsewhere"_s));
    EXPECT_TRUE(clock.Parked(u"ReadMoniter"_s));
}

TEST_F(DemoChatWindowTest, MovingTheWindowMovesTheCharactersOnTheNextFollowerTick) {
    const auto window100 = messenger.WindowHandle(100);
    EXPECT_EQ(QPoint(window100->Left(), window100->Top()), view->frameGeometry().topLeft());
    StartReading(100);
    const std::map<QString, QPoint> placed = MovesSince(0);
    ASSERT_EQ(placed.size(), 2U);

    const QPoint before(window100->Left(), window100->Top());
    const qsizetype mark = agent->Operations.size();
    MoveView({100, 50});
    EXPECT_EQ(QPoint(window100->Left(), window100->Top()), before + QPoint(100, 50));
    EXPECT_TRUE(MovesSince(mark).empty());  // only the follower moves them
    clock.Advance(1000);
    const std::map<QString, QPoint> followed = MovesSince(mark);
    ASSERT_EQ(followed.size(), 2U);
    for (const auto& [id, at] : placed)
        EXPECT_EQ(followed.at(id), at + QPoint(100, 50)) << id.toStdString();
}

TEST_F(DemoChatWindowTest, AMinimisedWindowHasANegativePlaceAndTheCharactersGoToTheTopRow) {
    const auto window100 = messenger.WindowHandle(100);
    StartReading(100);
    const qsizetype mark = agent->Operations.size();
    view->showMinimized();
    QApplication::processEvents();
    EXPECT_LT(window100->Left(), 0);
    EXPECT_LT(window100->Top(), 0);
    clock.Advance(1000);
    const std::map<QString, QPoint> moves = MovesSince(mark);
    ASSERT_EQ(moves.size(), 2U);
    for (const auto& [id, at] : moves)
        EXPECT_EQ(at.y(), 0) << id.toStdString();

    view->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(QPoint(window100->Left(), window100->Top()), view->frameGeometry().topLeft());
    EXPECT_GE(window100->Left(), 0);
}

TEST_F(DemoChatWindowTest, ClosingTheWindowEndsTheReadingOfIt) {
    StartReading(100);
    view->close();
    EXPECT_FALSE(messenger.HasWindow(100));
    EXPECT_TRUE(chat->Closed());
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(program->State().ReadingActive);
    EXPECT_EQ(Find<QPushButton>("StartConvButt")->text(), u"&Start Reading Conversation"_s);
    EXPECT_EQ(program->MainFrm().ConversationsList().GetItemCount(), 1);
    int unloads = 0;
    for (const platform::AgentOperation& op : agent->Operations)
        unloads += op.Op == u"Unload"_s ? 1 : 0;
    EXPECT_EQ(unloads, 2);
}

TEST_F(DemoChatWindowTest, WhileFollowingTurningToAnotherChatWindowReadsItsConversation) {
    program->State().Extras.SetOn("FollowActive", true);
    StartReading(100);
    const auto loadsSince = [this](qsizetype from) {
        QStringList done;
        for (qsizetype i = from; i < agent->Operations.size(); ++i) {
            const platform::AgentOperation& op = agent->Operations.at(i);
            if (op.Op == u"Load"_s || op.Op == u"Unload"_s) done << op.Op + u' ' + op.Id;
        }
        return done;
    };

    DemoChat chat200(messenger, 200);
    DemoChatWindow view200(chat200, {});
    const qsizetype mark = agent->Operations.size();
    view200.show();
    view200.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view200));
    EXPECT_TRUE(program->State().ReadingActive);
    EXPECT_EQ(program->State().ReadingWindowHandle, 200);
    EXPECT_EQ(loadsSince(mark),
              (QStringList{u"Unload bob@x"_s, u"Unload ann@x"_s, u"Load cy@x"_s}));

    // Switched off, turning back changes nothing.
    program->State().Extras.SetOn("FollowActive", false);
    const qsizetype back = agent->Operations.size();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    EXPECT_EQ(program->State().ReadingWindowHandle, 200);
    EXPECT_EQ(loadsSince(back), QStringList());
}

TEST_F(DemoChatWindowTest, TheDemoMenuStartsANewConversationWithAWindowOfItsOwn) {
    DemoConversation demo(messenger, clock, [&demo](DemoChat& c) -> std::unique_ptr<QObject> {
        return std::make_unique<DemoChatWindow>(c, [&demo] { demo.NewConversation(); });
    });
    demo.Start();
    const auto views = [] {
        QList<DemoChatWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* v = dynamic_cast<DemoChatWindow*>(w)) found << v;
        }
        return found;
    };
    const qsizetype shown = views().size();
    ASSERT_NE(demo.Chat(DemoConversation::kFirstHwnd), nullptr);
    for (DemoChatWindow* v : views()) {
        if (v == view.get()) continue;
        v->findChild<QAction*>(u"NewDemoConversation"_s)->trigger();
        break;
    }
    EXPECT_EQ(views().size(), shown + 1);
    EXPECT_NE(demo.Chat(DemoConversation::kFirstHwnd + 2), nullptr);
    EXPECT_EQ(program->MainFrm().ConversationsList().GetItemCount(), 5);

    // Its script plays into the window on the program's clock.
    clock.Advance(DemoConversation::Script().first().PauseMs);
    EXPECT_EQ(demo.Chat(DemoConversation::kFirstHwnd + 2)->History(),
              HistoryEntry(DemoConversation::Script().first().Who.Friendly,
                           DemoConversation::Script().first().Text));
}

}  // namespace
}  // namespace parlovox::demo
