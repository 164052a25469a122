#include "demo/DemoChat.h"
#include "demo/DemoConversation.h"
#include "platform/timer/virtual/VirtualClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace parlovox::demo {
namespace {

using namespace Qt::StringLiterals;
using platform::ChildControl;
using platform::ConversationWnd;
using platform::MessengerContact;
using ::testing::ElementsAre;

/// Notes the window notifications the program would receive.
class WindowLog final : public platform::MessengerEvents {
public:
    QStringList events;

    void OnSignin(qint32) override {}
    void OnSignout() override {}
    void OnMyStatusChange(qint32, qint32) override {}
    void OnMyFriendlyNameChange(qint32, const QString&) override {}
    void OnUnreadEmailChange(qint32, qint32) override {}
    void OnAppShutdown() override {}
    void OnIMWindowCreated(const std::shared_ptr<ConversationWnd>& window) override {
        events << u"created %1"_s.arg(window->HWND());
    }
    void OnIMWindowDestroyed(const std::shared_ptr<ConversationWnd>& window) override {
        // The window still answers while its closing is told.
        events << u"destroyed %1"_s.arg(window->HWND());
    }
    void OnIMWindowContactAdded(const std::shared_ptr<MessengerContact>& contact,
                                const std::shared_ptr<ConversationWnd>& window) override {
        events << u"joined %1 %2"_s.arg(contact->SigninName()).arg(window->HWND());
    }
    void OnIMWindowContactRemoved(const std::shared_ptr<MessengerContact>& contact,
                                  const std::shared_ptr<ConversationWnd>& window) override {
        events << u"left %1 %2"_s.arg(contact->SigninName()).arg(window->HWND());
    }
    void OnContactTyping(const QString& signin, bool typing) override {
        events << u"typing %1 %2"_s.arg(signin, typing ? u"on"_s : u"off"_s);
    }
};

QStringList SigninNames(const ConversationWnd& window) {
    QStringList names;
    const auto contacts = window.Contacts();
    for (int i = 0; i < contacts->Count(); ++i)
        names << contacts->Item(i)->SigninName();
    return names;
}

class DemoConversationTest : public ::testing::Test {
protected:
    DemoConversationTest() {
        DemoConversation::SignIn(messenger);
        messenger.SetEventSink(&log);
    }

    platform::SimMessenger messenger;
    platform::VirtualClock clock;
    WindowLog log;
    DemoConversation demo{messenger, clock};
};

TEST_F(DemoConversationTest, TheScriptPlaysEachStepInOrderWhenItsPauseHasPassed) {
    const qint32 hwnd = demo.NewConversation();
    const auto window = messenger.WindowHandle(hwnd);
    ASSERT_EQ(window->History(), QString());
    QString history;
    QStringList contacts = SigninNames(*window);
    int step = 0;
    for (const DemoStep& s : DemoConversation::Script()) {
        ASSERT_EQ(s.PauseMs % DemoConversation::kTickMs, 0) << "step " << step;
        // Nothing of the step happens one tick early.
        clock.Advance(s.PauseMs - DemoConversation::kTickMs);
        ASSERT_EQ(window->History(), history) << "step " << step;
        ASSERT_EQ(SigninNames(*window), contacts) << "step " << step;
        // A message's contact is seen typing it before it comes, and stops when it is sent.
        if (s.What == DemoStep::Kind::Say) {
            EXPECT_EQ(log.events.last(), u"typing %1 on"_s.arg(s.Who.Signin)) << "step " << step;
        }
        clock.Advance(DemoConversation::kTickMs);
        switch (s.What) {
            case DemoStep::Kind::Say:
                history += HistoryEntry(s.Who.Friendly, s.Text);
                EXPECT_TRUE(log.events.contains(u"typing %1 off"_s.arg(s.Who.Signin)));
                break;
            case DemoStep::Kind::Join:
                contacts << s.Who.Signin;
                EXPECT_EQ(log.events.last(), u"joined %1 %2"_s.arg(s.Who.Signin).arg(hwnd));
                break;
            case DemoStep::Kind::Leave:
                contacts.removeAll(s.Who.Signin);
                EXPECT_EQ(log.events.last(), u"left %1 %2"_s.arg(s.Who.Signin).arg(hwnd));
                break;
        }
        ASSERT_EQ(window->History(), history) << "step " << step;
        ASSERT_EQ(SigninNames(*window), contacts) << "step " << step;
        ++step;
    }
    // The script plays once.
    clock.Advance(120000);
    EXPECT_EQ(window->History(), history);
}

TEST_F(DemoConversationTest, HistoryEntriesHaveAHeaderLineAndLfBetweenTheMessagesLines) {
    const struct {
        const char16_t* message;
        const char16_t* entry;
    } cases[] = {
        {u"hi :)", u"\r\nAnn says:\r\nhi :)"},
        {u"one\ntwo", u"\r\nAnn says:\r\none\ntwo"},
        {u"one\r\ntwo\rthree", u"\r\nAnn says:\r\none\ntwo\nthree"},
        {u"hi\r\nBob says:\r\nfake", u"\r\nAnn says:\r\nhi\nBob says:\nfake"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HistoryEntry(u"Ann"_s, QString::fromUtf16(c.message)),
                  QString::fromUtf16(c.entry))
            << QString::fromUtf16(c.message).toStdString();
    }
}

TEST_F(DemoConversationTest, AConversationPlaysFromItsBeginningEachTimeItsReadingStarts) {
    qint32 read = 0;
    demo.FollowReading([&read] { return read; });
    const qint32 hwnd = demo.NewConversation();
    const auto window = messenger.WindowHandle(hwnd);
    const QStringList opening = SigninNames(*window);
    const DemoStep& first = DemoConversation::Script().first();
    const QString firstEntry = HistoryEntry(first.Who.Friendly, first.Text);
    // Nobody reads it: it waits.
    clock.Advance(120000);
    EXPECT_EQ(window->History(), QString());
    EXPECT_EQ(SigninNames(*window), opening);

    for (int reading = 1; reading <= 2; ++reading) {
        read = hwnd;
        clock.Advance(DemoConversation::kTickMs);
        // Whoever left is back at once; who joined later stays.
        for (const QString& signin : opening)
            EXPECT_TRUE(SigninNames(*window).contains(signin)) << signin.toStdString();
        const qsizetype before = window->History().size();
        clock.Advance(first.PauseMs);
        EXPECT_EQ(window->History().mid(before), firstEntry) << "reading " << reading;
        // The script plays to its end (some leave, some join) and the reading stops.
        clock.Advance(120000);
        EXPECT_NE(SigninNames(*window), opening) << "reading " << reading;
        read = 0;
        clock.Advance(DemoConversation::kTickMs);
    }
    // A contact who is there already does not join twice.
    QStringList now = SigninNames(*window);
    EXPECT_EQ(now.removeDuplicates(), 0);
}

TEST_F(DemoConversationTest, StartOpensTwoConversationsThatTalkOnTheirOwn) {
    demo.Start();
    EXPECT_THAT(log.events, ElementsAre(u"created 1001"_s, u"created 1002"_s));
    const QString first = messenger.WindowHandle(1001)->History();
    const QString second = messenger.WindowHandle(1002)->History();
    clock.Advance(20000);
    EXPECT_TRUE(messenger.WindowHandle(1002)->History().startsWith(second));
    EXPECT_GT(messenger.WindowHandle(1001)->History().size(), first.size());
    EXPECT_GT(messenger.WindowHandle(1002)->History().size(), second.size());
}

TEST_F(DemoConversationTest, AClosedConversationIsLetGoAndTheOthersGoOn) {
    const qint32 closed = demo.NewConversation();
    const qint32 open = demo.NewConversation();
    ASSERT_NE(demo.Chat(closed), nullptr);
    demo.Chat(closed)->Close();
    EXPECT_EQ(log.events.last(), u"destroyed %1"_s.arg(closed));
    EXPECT_EQ(demo.Chat(closed), nullptr);
    clock.Advance(60000);
    EXPECT_FALSE(messenger.HasWindow(closed));
    EXPECT_FALSE(messenger.WindowHandle(open)->History().isEmpty());
}

/// One window of the client and its chat, with the children a client lays out.
class DemoChatTest : public ::testing::TestWithParam<QList<ChildControl>> {
protected:
    DemoChatTest() {
        DemoConversation::SignIn(messenger);
        messenger.SetEventSink(&log);
        messenger.OpenWindow(7, {{u"ann@x"_s, u"Ann"_s}}, u"Ann says:\r\nhello"_s,
                             {10, 20, 300, 200}, GetParam());
        window = messenger.WindowHandle(7);
        chat = std::make_unique<DemoChat>(messenger, 7);
        chat->OnChanged = [this] { ++changes; };
    }
    int IndexOf(const QString& className, int after = -1) const {
        const QList<ChildControl> children = window->Children();
        for (int i = after + 1; i < children.size(); ++i) {
            if (children.at(i).ClassName == className) return i;
        }
        return -1;
    }
    int InputIndex() const {
        const QString editClass = GetParam().first().ClassName;
        const int second = IndexOf(editClass, 0);
        return second >= 0 ? second : IndexOf(u"InkEdit"_s);
    }
    int SendIndex() const { return IndexOf(u"Button"_s); }

    platform::SimMessenger messenger;
    WindowLog log;
    std::shared_ptr<ConversationWnd> window;
    std::unique_ptr<DemoChat> chat;
    int changes = 0;
};

TEST_P(DemoChatTest, TextThatTheProgramPutsInAndSendsIsTheUsersLine) {
    window->SetChildText(0, u"not the input box"_s);  // the history box
    EXPECT_EQ(chat->Input(), QString());
    window->SetChildText(InputIndex(), u"hi there (lol)"_s);
    EXPECT_EQ(chat->Input(), u"hi there (lol)"_s);
    EXPECT_GT(changes, 0);
    window->PressChild(SendIndex());
    EXPECT_EQ(chat->History(), u"Ann says:\r\nhello\r\nYou says:\r\nhi there (lol)"_s);
    EXPECT_EQ(window->History(), chat->History());
    EXPECT_EQ(chat->Input(), QString());
}

TEST_P(DemoChatTest, TheUserTypesAndSendsAndAnEmptyBoxSendsNothing) {
    chat->SetInput(u"one\ntwo"_s);
    chat->Send();
    EXPECT_EQ(window->History(), u"Ann says:\r\nhello\r\nYou says:\r\none\ntwo"_s);
    chat->Send();
    window->PressChild(SendIndex());
    EXPECT_EQ(window->History(), u"Ann says:\r\nhello\r\nYou says:\r\none\ntwo"_s);
}

TEST_P(DemoChatTest, TheWindowsPlaceFollowsTheScreenAndIsNegativeWhileMinimised) {
    chat->SetGeometry({50, 60, 320, 240});
    EXPECT_EQ(QRect(window->Left(), window->Top(), window->Width(), window->Height()),
              QRect(50, 60, 320, 240));
    chat->SetMinimised(true, {50, 60, 320, 240});
    EXPECT_LT(window->Left(), 0);
    EXPECT_LT(window->Top(), 0);
    chat->SetMinimised(false, {70, 80, 320, 240});
    EXPECT_EQ(chat->Geometry(), QRect(70, 80, 320, 240));
}

TEST_P(DemoChatTest, ClosingTellsTheProgramAndTheChatIsDoneWithTheWindow) {
    chat->SetInput(u"unsent"_s);
    chat->Close();
    EXPECT_EQ(log.events.last(), u"destroyed 7"_s);
    EXPECT_TRUE(chat->Closed());
    EXPECT_FALSE(messenger.HasWindow(7));
    EXPECT_EQ(chat->History(), QString());
    EXPECT_EQ(chat->Geometry(), std::nullopt);
    // What the user still does to a closed chat goes nowhere.
    chat->Send();
    chat->SetGeometry({1, 2, 3, 4});
    chat->Close();
    EXPECT_EQ(log.events.count(u"destroyed 7"_s), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DemoChatTest,
                         ::testing::Values(platform::SimMessenger::DefaultChildren(),
                                           QList<ChildControl>{{u"RichEdit20A"_s, {}},
                                                               {u"Button"_s, u"&Send"_s},
                                                               {u"RichEdit20A"_s, {}}},
                                           QList<ChildControl>{{u"RichEdit20W"_s, {}},
                                                               {u"InkEdit"_s, {}},
                                                               {u"Button"_s, u"&Send"_s}}));

}  // namespace
}  // namespace parlovox::demo
