// The adapter to a libpurple client, on a client in memory: session state and its events,
// conversations as windows, the history built from written lines, quick messages, the client
// going away.

#include "platform/PlatformError.h"
#include "platform/messenger/purple/PurpleMessenger.h"
#include "support/FakePurpleClient.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace parlovox;
using namespace parlovox::platform;
using namespace Qt::StringLiterals;
using parlovox::testing::FakePurpleClient;
using platform::purple::PurpleMessenger;

/// Writes down every event as one line of text.
class EventLog final : public MessengerEvents {
public:
    QStringList lines;
    QList<std::shared_ptr<ConversationWnd>> windows;

    void OnSignin(qint32 hr) override { lines << u"Signin %1"_s.arg(hr); }
    void OnSignout() override { lines << u"Signout"_s; }
    void OnMyStatusChange(qint32, qint32 status) override { lines << u"Status %1"_s.arg(status); }
    void OnMyFriendlyNameChange(qint32, const QString& previous) override {
        lines << u"Name was "_s + previous;
    }
    void OnUnreadEmailChange(qint32, qint32) override { lines << u"Unread"_s; }
    void OnAppShutdown() override { lines << u"Shutdown"_s; }
    void OnIMWindowCreated(const std::shared_ptr<ConversationWnd>& window) override {
        lines << u"Created %1"_s.arg(window->HWND());
        windows << window;
    }
    void OnIMWindowDestroyed(const std::shared_ptr<ConversationWnd>& window) override {
        lines << u"Destroyed %1"_s.arg(window->HWND());
    }
    void OnIMWindowContactAdded(const std::shared_ptr<MessengerContact>& contact,
                                const std::shared_ptr<ConversationWnd>& window) override {
        lines << u"Added %1 to %2"_s.arg(contact->SigninName()).arg(window->HWND());
    }
    void OnIMWindowContactRemoved(const std::shared_ptr<MessengerContact>& contact,
                                  const std::shared_ptr<ConversationWnd>& window) override {
        lines << u"Removed %1 from %2"_s.arg(contact->SigninName()).arg(window->HWND());
    }
    void OnContactTyping(const QString& signinName, bool typing) override {
        lines << u"Typing %1 %2"_s.arg(signinName, typing ? u"on"_s : u"off"_s);
    }
    void OnIMWindowActivated(const std::shared_ptr<ConversationWnd>& window) override {
        lines << u"Activated %1"_s.arg(window->HWND());
    }
};

class PurpleMessengerTest : public ::testing::Test {
protected:
    std::shared_ptr<FakePurpleClient> client = std::make_shared<FakePurpleClient>();
    EventLog log;
    std::unique_ptr<PurpleMessenger> messenger;

    void Start() {
        messenger = std::make_unique<PurpleMessenger>(client);
        messenger->SetEventSink(&log);
        client->Settle();
    }
    void TearDown() override {
        if (messenger) messenger->SetEventSink(nullptr);
    }
    /// The geometry is looked up at most every 100 ms; waits (bounded) for a new look.
    static bool WaitUntilLooked(const ConversationWnd&, const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.hasExpired(2000)) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }
    std::shared_ptr<ConversationWnd> Window(int handle) const {
        for (const auto& window : log.windows)
            if (window->HWND() == handle) return window;
        return nullptr;
    }
};

TEST(PurpleStatusTest, StatusPrimitivesMapOntoTheClientValues) {
    const std::pair<qint32, qint32> cases[] = {
        {1, StatusOffline}, {2, StatusOnline}, {3, StatusBusy},   {4, StatusInvisible},
        {5, StatusAway},    {6, StatusAway},   {7, StatusOnline}, {0, StatusOnline},
    };
    for (const auto& [primitive, status] : cases)
        EXPECT_EQ(PurpleMessenger::StatusFromPrimitive(primitive), status) << primitive;
}

TEST_F(PurpleMessengerTest, SessionComesFromTheAccountAndItsBuddies) {
    client->Primitive = 5;
    client->Buddies.insert(7, {u"bob@x"_s, u"Bob Builder"_s});
    client->Buddies.insert(8, {u"carol@x"_s, QString()});
    Start();
    EXPECT_EQ(messenger->MySigninName(), u"me@x"_s);
    EXPECT_EQ(messenger->MyFriendlyName(), u"Me"_s);
    EXPECT_EQ(messenger->MyStatus(), StatusAway);
    EXPECT_THROW((void)messenger->UnreadEmailCount(0), PlatformError);
    const auto contacts = messenger->MyContacts();
    ASSERT_EQ(contacts->Count(), 2);
    EXPECT_EQ(contacts->Item(0)->FriendlyName(), u"Bob Builder"_s);
    EXPECT_EQ(contacts->Item(1)->FriendlyName(), u"carol@x"_s);  // no alias: the name
}

TEST_F(PurpleMessengerTest, CallsFailUntilTheClientHasAnswered) {
    messenger = std::make_unique<PurpleMessenger>(client);
    EXPECT_THROW((void)messenger->MyStatus(), PlatformError);
    client->Settle();
    EXPECT_EQ(messenger->MyStatus(), StatusOnline);
}

TEST_F(PurpleMessengerTest, SessionSignalsBecomeTheClientEvents) {
    Start();
    const int acct = FakePurpleClient::kAccount;
    client->Connected = false;
    client->Emit(u"AccountSignedOff"_s, {acct});
    client->Emit(u"AccountConnecting"_s, {acct});
    client->Settle();
    EXPECT_EQ(messenger->MyStatus(), StatusConnecting);
    client->Connected = true;
    client->Primitive = 3;
    client->Emit(u"AccountSignedOn"_s, {acct});
    client->Settle();
    client->Primitive = 5;
    client->Emit(u"AccountStatusChanged"_s, {acct, 1, 2});
    client->Settle();
    client->Alias = u"New Me"_s;
    client->Emit(u"AccountAliasChanged"_s, {acct, u"Me"_s});
    // Another account's signals are not ours.
    client->Emit(u"AccountSignedOff"_s, {acct + 1});
    client->Settle();
    EXPECT_EQ(log.lines, (QStringList{u"Signout"_s, u"Status 512"_s, u"Signin 0"_s, u"Status 10"_s,
                                      u"Status 34"_s, u"Name was Me"_s}));
    EXPECT_EQ(messenger->MyFriendlyName(), u"New Me"_s);
}

TEST_F(PurpleMessengerTest, SigninEnablesTheAccountForTheClientsInterface) {
    Start();
    messenger->Signin();
    EXPECT_TRUE(client->EnableCalls.isEmpty());  // the call goes out later
    client->Settle();
    ASSERT_EQ(client->EnableCalls.size(), 1);
    EXPECT_EQ(client->EnableCalls.first(),
              (QVariantList{FakePurpleClient::kAccount, u"gnt-purple"_s, 1}));
}

TEST_F(PurpleMessengerTest, ImHistoryHoldsEveryonesWordsUnderTheirBuddyListNames) {
    client->Buddies.insert(7, {u"bob@x"_s, u"Bob Builder"_s});
    Start();
    const int conv = client->Open({1, u"bob@x/laptop"_s, {}, {}, {}});
    // The first lines can come before the window is announced; none is lost or reordered.
    client->Write(conv, u"bob@x/laptop"_s, u"hello &amp; <b>welcome</b>"_s, 2);
    client->Write(conv, u"me@x/test"_s, u"hi<br>there"_s, 1);
    client->Write(conv, u"bob@x/laptop"_s, u"bob is away"_s, 4);   // system line
    client->Write(conv, u"bob@x/laptop"_s, u"old news"_s, 0x402);  // replayed history
    client->Write(conv, u"Bob"_s, u":-) &lt;3"_s, 2);              // a client showing another name
    client->Settle();
    const auto window = Window(conv);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->HWND(), conv);
    const auto contacts = window->Contacts();
    ASSERT_EQ(contacts->Count(), 1);
    EXPECT_EQ(contacts->Item(0)->SigninName(), u"bob@x"_s);
    EXPECT_EQ(contacts->Item(0)->FriendlyName(), u"Bob Builder"_s);
    EXPECT_EQ(window->History(),
              u"\r\nBob Builder\r\nhello & welcome"
              u"\r\nMe\r\nhi\nthere"
              u"\r\nBob Builder\r\n:-) <3"_s);
}

TEST_F(PurpleMessengerTest, ConversationsOpenBeforeStartAreWindowsToo) {
    client->Conversations.insert(42, {1, u"ann@x"_s, {}, {}, {}});
    Start();
    ASSERT_TRUE(Window(42));
    EXPECT_EQ(Window(42)->Contacts()->Item(0)->FriendlyName(), u"ann@x"_s);
    EXPECT_EQ(Window(42)->History(), QString());  // earlier lines are not read again
}

TEST_F(PurpleMessengerTest, AConversationGoneBeforeItWasLookedAtIsNoWindow) {
    Start();
    client->Emit(u"ConversationCreated"_s, {999});
    client->Write(999, u"bob@x"_s, u"lost"_s, 2);
    client->Settle();
    EXPECT_TRUE(log.windows.isEmpty());
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(PurpleMessengerTest, OnlyConversationsTheClientListsBecomeWindows) {
    Start();
    // Lines to conversations the client never had make nothing, however many there are.
    for (int conv = 1000; conv < 1500; ++conv)
        client->Write(conv, u"bob@x"_s, u"made up"_s, 2);
    client->Settle();
    EXPECT_TRUE(log.windows.isEmpty());
    EXPECT_TRUE(log.lines.isEmpty());
    // A conversation the client has but did not announce yet is confirmed by its list: its
    // first lines are kept, in order.
    client->Conversations.insert(2000, {1, u"ann@x"_s, {}, {}, {}});
    client->Write(2000, u"ann@x"_s, u"one"_s, 2);
    client->Write(2000, u"ann@x"_s, u"two"_s, 2);
    client->Settle();
    ASSERT_TRUE(Window(2000));
    EXPECT_EQ(Window(2000)->History(), u"\r\nann@x\r\none\r\nann@x\r\ntwo"_s);
}

TEST_F(PurpleMessengerTest, HugeListsAreCutAndCallsWaitTheirTurn) {
    // A client that lists far more than anyone has: the adapter reads the first entries, a
    // few calls at a time, and follows a bounded number of conversations.
    for (int i = 0; i < 2500; ++i)
        client->Buddies.insert(10 + i, {u"b%1@x"_s.arg(i), u"Buddy %1"_s.arg(i)});
    for (int i = 0; i < 100; ++i)
        client->Conversations.insert(100000 + i * 10, {1, u"b%1@x"_s.arg(i), {}, {}, {}});
    Start();
    EXPECT_EQ(messenger->MyContacts()->Count(), 2000);
    EXPECT_EQ(messenger->MyContacts()->Item(1999)->FriendlyName(), u"Buddy 1999"_s);
    EXPECT_EQ(log.windows.size(), 64);
    EXPECT_LE(client->MostInFlight, 32);
    // A conversation closes: a new one can be followed again.
    client->Close(100000);
    const int conv = client->Open({1, u"new@x"_s, {}, {}, {}});
    client->Settle();
    EXPECT_TRUE(Window(conv));
}

TEST_F(PurpleMessengerTest, ChatParticipantsJoinAndLeave) {
    Start();
    const int conv = client->Open({2, u"lounge@conf"_s, {u"ann"_s, u"bob"_s}, u"me"_s, {}});
    client->Settle();
    const auto window = Window(conv);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->Contacts()->Count(), 2);  // the own nick is the user, not a contact
    client->Emit(u"ChatBuddyJoined"_s, {conv, u"carol"_s, 0, true});
    client->Emit(u"ChatBuddyJoined"_s, {conv, u"carol"_s, 0, true});  // already there
    client->Emit(u"ChatBuddyLeft"_s, {conv, u"ann"_s, QString()});
    client->Emit(u"ChatBuddyLeft"_s, {conv, u"nobody"_s, QString()});
    client->Write(conv, u"carol"_s, u"hi all"_s, 2);
    client->Write(conv, u"carol"_s, u"carol entered the room"_s, 16388);
    client->Settle();
    EXPECT_EQ(log.lines.mid(1),
              (QStringList{u"Added carol to %1"_s.arg(conv), u"Removed ann from %1"_s.arg(conv)}));
    const auto contacts = window->Contacts();
    ASSERT_EQ(contacts->Count(), 2);
    EXPECT_EQ(contacts->Item(0)->SigninName(), u"bob"_s);
    EXPECT_EQ(contacts->Item(1)->SigninName(), u"carol"_s);
    EXPECT_EQ(window->History(), u"\r\ncarol\r\nhi all"_s);
}

TEST_F(PurpleMessengerTest, QuickMessagesAreSentAsThePlainTextTyped) {
    Start();
    const int im = client->Open({1, u"bob@x"_s, {}, {}, {}});
    const int chat = client->Open({2, u"room@conf"_s, {u"ann"_s}, u"me"_s, {}});
    client->Settle();
    for (const int conv : {im, chat}) {
        const auto window = Window(conv);
        ASSERT_TRUE(window);
        const QList<ChildControl> children = window->Children();
        ASSERT_EQ(children.size(), 3);
        EXPECT_EQ(children[0].ClassName, u"RichEdit20W"_s);
        EXPECT_EQ(children[1].ClassName, u"RichEdit20W"_s);
        EXPECT_EQ(children[2].ClassName, u"Button"_s);
        EXPECT_EQ(children[2].Caption, u"&Send"_s);
        window->SetChildText(1, u"<b>1 & 2</b>\r\nnext"_s);
        EXPECT_EQ(window->Children()[1].Caption, u"<b>1 & 2</b>\r\nnext"_s);
        window->PressChild(2);
        EXPECT_THROW(window->PressChild(0), PlatformError);
        EXPECT_THROW(window->SetChildText(2, u"x"_s), PlatformError);
    }
    client->Settle();
    ASSERT_EQ(client->SentMessages.size(), 2);
    for (const auto& sent : client->SentMessages)
        EXPECT_EQ(sent.Html, u"&lt;b&gt;1 &amp; 2&lt;/b&gt;<br>next"_s);
    EXPECT_EQ(client->SentMessages[0].Conversation, im);
    EXPECT_EQ(client->SentMessages[1].Conversation, chat);
}

TEST_F(PurpleMessengerTest, ClosedWindowsFail) {
    Start();
    const int conv = client->Open({1, u"bob@x"_s, {}, {}, {}});
    client->Settle();
    const auto window = Window(conv);
    ASSERT_TRUE(window);
    EXPECT_NO_THROW((void)window->Left());
    client->Close(conv);
    client->Settle();
    EXPECT_EQ(log.lines.last(), u"Destroyed %1"_s.arg(conv));
    EXPECT_THROW((void)window->History(), PlatformError);
    EXPECT_THROW((void)window->Left(), PlatformError);
    EXPECT_THROW(window->PressChild(2), PlatformError);
}

TEST_F(PurpleMessengerTest, WindowsStandWhereTheDisplayShowsThem) {
    // Bob's window shows his title; Ann's is minimised under her alias, which the client has not
    // given her conversation yet.
    purple::ClientDesktop desktop{{{1, u"Bob Builder"_s, {300, 200, 340, 390, false}, true},
                                   {2, u"Ann"_s, {10, 20, 30, 40, true}, true}},
                                  purple::ScreenRect{0, 0, 1280, 800, false}};
    int looks = 0;
    messenger = std::make_unique<PurpleMessenger>(client, QString(), [&] {
        ++looks;
        return desktop;
    });
    messenger->SetEventSink(&log);
    client->Settle();
    const int bob = client->Open({1, u"bob@x"_s, {}, {}, u"Bob Builder"_s});
    const int ann = client->Open({1, u"ann@x"_s, {}, {}, u"ann@x"_s});
    client->Settle();
    ASSERT_TRUE(Window(bob) && Window(ann));
    const auto where = [](const ConversationWnd& w) {
        return QList<qint32>{w.Left(), w.Top(), w.Width(), w.Height()};
    };
    looks = 0;
    EXPECT_EQ(where(*Window(bob)), (QList<qint32>{300, 200, 340, 390}));
    EXPECT_EQ(looks, 1);  // one look serves the four getters
    // Never seen, with two conversation windows to choose from: the fallback, in the middle of
    // the screen.
    const auto fallback = PurpleMessenger::kFallbackGeometry;
    EXPECT_EQ(where(*Window(ann)),
              (QList<qint32>{(1280 - fallback.Width) / 2, (800 - fallback.Height) / 2,
                             fallback.Width, fallback.Height}));
    // The title changes when the alias arrives; the window is then found, minimised.
    client->Conversations[ann].Title = u"Ann"_s;
    client->Emit(u"ConversationUpdated"_s, {ann, 11});
    client->Settle();
    ASSERT_TRUE(WaitUntilLooked(*Window(ann), [&] { return Window(ann)->Left() < 0; }));
    EXPECT_LT(Window(ann)->Top(), 0);
}

TEST_F(PurpleMessengerTest, ATabbedWindowKeepsItsConversationsWhicheverTabIsShown) {
    // One window with two tabs, Bob's shown; a second window of Dee's.
    purple::ClientDesktop desktop{{{7, u"Bob Builder"_s, {470, 212, 340, 390, false}, true}},
                                  purple::ScreenRect{0, 0, 1280, 800, false}};
    messenger = std::make_unique<PurpleMessenger>(client, QString(), [&] { return desktop; });
    messenger->SetEventSink(&log);
    client->Settle();
    const int bob = client->Open({1, u"bob@x"_s, {}, {}, u"Bob Builder"_s});
    const int carol = client->Open({1, u"carol@x"_s, {}, {}, u"carol@x"_s});
    const int dee = client->Open({1, u"dee@x"_s, {}, {}, u"Dee"_s});
    client->Settle();
    const auto left = [this](int conv) { return Window(conv)->Left(); };
    const auto waitFor = [this](int conv, qint32 x) {
        return WaitUntilLooked(*Window(conv), [&] { return Window(conv)->Left() == x; });
    };
    ASSERT_TRUE(Window(bob) && Window(carol) && Window(dee));
    EXPECT_EQ(left(bob), 470);
    // Carol's tab has never been shown, but the client has one conversation window only.
    EXPECT_EQ(left(carol), 470);

    // The user shows Carol's tab: the window takes her title, and Bob's conversation is still in
    // it. Dee's window opens beside it.
    desktop.Windows[0].Title = u"carol@x"_s;
    desktop.Windows << purple::ClientWindow{9, u"Dee"_s, {900, 100, 300, 300, false}, true};
    client->Emit(u"ConversationSwitched"_s, {carol});
    client->Settle();
    EXPECT_TRUE(waitFor(bob, 470));
    EXPECT_EQ(left(carol), 470);
    EXPECT_EQ(left(dee), 900);
    // The window moves: both of its conversations go with it.
    desktop.Windows[0].Rect.Left = 50;
    EXPECT_TRUE(waitFor(bob, 50));
    EXPECT_EQ(left(carol), 50);

    // The tabbed window closes: Bob's conversation has lost its window, and the client's only
    // conversation window left is Dee's.
    desktop.Windows.removeFirst();
    EXPECT_TRUE(waitFor(bob, 900));
    // A conversation seen in one window and later in another is where it was seen last.
    desktop.Windows << purple::ClientWindow{11, u"Bob Builder"_s, {600, 50, 300, 300, false}, true};
    EXPECT_TRUE(waitFor(bob, 600));
    desktop.Windows.last().Title = u"Other"_s;
    desktop.Windows << purple::ClientWindow{12, u"Elsewhere"_s, {10, 10, 300, 300, false}, true};
    EXPECT_TRUE(WaitUntilLooked(*Window(dee), [&] { return left(dee) == 900; }));
    EXPECT_EQ(left(bob), 600);
}

TEST_F(PurpleMessengerTest, ASwitchOfConversationIsTheUserTurningToItsWindow) {
    Start();
    const int bob = client->Open({1, u"bob@x"_s, {}, {}, {}});
    client->Settle();
    log.lines.clear();
    const auto switched = [this](int conv) { client->Emit(u"ConversationSwitched"_s, {conv}); };
    const auto events = [this] {
        client->Settle();
        return std::exchange(log.lines, {});
    };

    switched(bob);
    EXPECT_EQ(events(), QStringList{u"Activated %1"_s.arg(bob)});

    // A conversation the user opens is shown before the adapter knows its participants: it is
    // turned to as soon as it is announced.
    const int carol = client->Open({1, u"carol@x"_s, {}, {}, {}});
    switched(carol);
    EXPECT_EQ(events(), (QStringList{u"Created %1"_s.arg(carol), u"Activated %1"_s.arg(carol)}));

    // The user turned elsewhere before it was announced: the last switch counts. A conversation
    // that closes before it is announced, and one the client never had, are not turned to.
    const int dee = client->Open({1, u"dee@x"_s, {}, {}, {}});
    switched(dee);
    switched(bob);
    EXPECT_EQ(events(), (QStringList{u"Activated %1"_s.arg(bob), u"Created %1"_s.arg(dee)}));
    const int eve = client->Open({1, u"eve@x"_s, {}, {}, {}});
    switched(eve);
    client->Close(eve);
    switched(12345);
    EXPECT_EQ(events(), QStringList());
}

TEST(ConversationPlacesTest, AConversationIsWhereItsTitleWasLastSeen) {
    using purple::ClientWindow;
    using purple::ConversationPlaces;
    const auto window = [](quint32 id, const QString& title, qint32 left, bool conversation) {
        return ClientWindow{id, title, {left, 0, 100, 100, false}, conversation};
    };
    struct Case {
        const char* Name;
        QList<ClientWindow> Before;  // what was seen first (learnt from)
        QList<ClientWindow> Now;
        std::optional<qint32> Left;  // where conversation 1, "Bob", stands now
    };
    const Case cases[] = {
        {"its title now", {}, {window(1, u"Bob"_s, 10, true), window(2, u"Ann"_s, 20, true)}, 10},
        {"seen before, another tab shown now",
         {window(1, u"Bob"_s, 10, true), window(2, u"Ann"_s, 20, true)},
         {window(1, u"Carol"_s, 15, true), window(2, u"Ann"_s, 20, true)},
         15},
        {"seen before in a window that has gone",
         {window(1, u"Bob"_s, 10, true)},
         {window(2, u"Ann"_s, 20, true), window(3, u"Dee"_s, 30, true)},
         std::nullopt},
        {"never seen, the only conversation window", {}, {window(2, u"Ann"_s, 20, true)}, 20},
        {"never seen, the only window is no conversation window",
         {},
         {window(2, u"Ann"_s, 20, false)},
         std::nullopt},
        {"never seen, two windows",
         {},
         {window(2, u"Ann"_s, 20, true), window(3, u"Dee"_s, 30, true)},
         std::nullopt},
        {"two windows with its title: the one it was seen in",
         {window(2, u"Bob"_s, 20, true)},
         {window(1, u"Bob"_s, 10, true), window(2, u"Bob"_s, 20, true)},
         20},
    };
    for (const Case& c : cases) {
        ConversationPlaces places;
        places.Learn({{1, u"Bob"_s}, {2, u"Ann"_s}}, c.Before);
        const std::optional<purple::ScreenRect> found = places.Find(1, u"Bob"_s, c.Now);
        ASSERT_EQ(found.has_value(), c.Left.has_value()) << c.Name;
        if (found) {
            EXPECT_EQ(found->Left, *c.Left) << c.Name;
        }
    }
    // A title that two conversations share says nothing about either.
    ConversationPlaces places;
    places.Learn({{3, u"Twin"_s}, {4, u"Twin"_s}}, {window(5, u"Twin"_s, 50, true)});
    EXPECT_FALSE(
        places.Find(3, u"Twin"_s, {window(5, u"Ann"_s, 50, true), window(6, u"Dee"_s, 60, true)}));
}

TEST_F(PurpleMessengerTest, TypingSignalsRaiseTypingChangesOfTheAccountsContacts) {
    constexpr int acct = FakePurpleClient::kAccount;
    const auto typing = [](const QVariantList& args) {
        return [args](FakePurpleClient& c) { c.Emit(u"BuddyTyping"_s, args); };
    };
    const auto typed = [](const QVariantList& args) {
        return [args](FakePurpleClient& c) { c.Emit(u"BuddyTyped"_s, args); };
    };
    const auto stopped = [](const QVariantList& args) {
        return [args](FakePurpleClient& c) { c.Emit(u"BuddyTypingStopped"_s, args); };
    };
    // A line written in a new IM with bob, received or sent.
    const auto line = [](quint32 flags) {
        return [flags](FakePurpleClient& c) {
            const int conv = c.Open({1, u"bob@x/laptop"_s, {}, {}, {}});
            c.Write(conv, u"Bob"_s, u"done"_s, static_cast<int>(flags));
        };
    };
    using Step = std::function<void(FakePurpleClient&)>;
    struct Case {
        const char* Name;
        QList<Step> Steps;
        QStringList Raised;
    };
    const QStringList bobOnOff{u"Typing bob@x on"_s, u"Typing bob@x off"_s};
    const Case cases[] = {
        {"start, stop", {typing({acct, u"bob@x"_s}), stopped({acct, u"bob@x"_s})}, bobOnOff},
        {"a pause is a stop", {typing({acct, u"bob@x"_s}), typed({acct, u"bob@x"_s})}, bobOnOff},
        {"only changes",
         {typing({acct, u"bob@x"_s}), typing({acct, u"bob@x"_s}), typed({acct, u"bob@x"_s}),
          stopped({acct, u"bob@x"_s}), stopped({acct, u"carol@x"_s})},
         bobOnOff},
        {"resources are one contact",
         {typing({acct, u"bob@x/laptop"_s}), typing({acct, u"bob@x/phone"_s}),
          stopped({acct, u"bob@x/phone"_s})},
         bobOnOff},
        {"contacts apart",
         {typing({acct, u"bob@x"_s}), typing({acct, u"carol@x"_s}), stopped({acct, u"bob@x"_s})},
         {u"Typing bob@x on"_s, u"Typing carol@x on"_s, u"Typing bob@x off"_s}},
        {"another account's",
         {typing({acct + 1, u"bob@x"_s}), typing({acct, u"bob@x"_s}),
          stopped({acct + 1, u"bob@x"_s})},
         {u"Typing bob@x on"_s}},
        {"malformed",
         {typing({}), typing({acct}), typing({acct, 7}), typing({u"94"_s, u"bob@x"_s}),
          typing({QVariant(), u"bob@x"_s}), typing({acct, QVariant()}), typing({acct, QString()}),
          typing({acct, u"/laptop"_s}), typing({acct, QVariant::fromValue(QList<int>{1})})},
         {}},
        {"extra arguments are left aside",
         {typing({acct, u"bob@x"_s, 1}), stopped({acct, u"bob@x"_s, u"?"_s})},
         bobOnOff},
        {"the peer's line ends its typing", {typing({acct, u"bob@x"_s}), line(0x2)}, bobOnOff},
        {"the own line does not", {typing({acct, u"bob@x"_s}), line(0x1)}, {u"Typing bob@x on"_s}},
        {"a line with nobody typing raises nothing", {line(0x2)}, {}},
    };
    for (const Case& c : cases) {
        client = std::make_shared<FakePurpleClient>();
        log = EventLog();
        Start();
        for (const Step& step : c.Steps) {
            step(*client);
            client->Settle();
        }
        EXPECT_EQ(log.lines.filter(u"Typing"_s).join(u", "_s).toStdString(),
                  c.Raised.join(u", "_s).toStdString())
            << c.Name;
        messenger->SetEventSink(nullptr);
    }
}

TEST_F(PurpleMessengerTest, QuittingOrVanishingShutsDownOnceAndCallsFail) {
    struct Case {
        const char* Name;
        std::function<void(FakePurpleClient&)> Leave;
    };
    const Case cases[] = {
        {"quit", [](FakePurpleClient& c) { c.Emit(u"Quitting"_s, {}); }},
        {"crash", [](FakePurpleClient& c) { c.Vanish(); }},
        {"quit, then gone",
         [](FakePurpleClient& c) {
             c.Emit(u"Quitting"_s, {});
             c.Vanish();
         }},
    };
    for (const Case& c : cases) {
        client = std::make_shared<FakePurpleClient>();
        log = EventLog();
        Start();
        const int conv = client->Open({1, u"bob@x"_s, {}, {}, {}});
        client->Settle();
        c.Leave(*client);
        client->Settle();
        EXPECT_EQ(log.lines.filter(u"Shutdown"_s).size(), 1) << c.Name;
        EXPECT_THROW((void)messenger->MyStatus(), PlatformError) << c.Name;
        ASSERT_TRUE(Window(conv)) << c.Name;
        EXPECT_THROW((void)Window(conv)->History(), PlatformError) << c.Name;
        messenger->SetEventSink(nullptr);
    }
}

TEST_F(PurpleMessengerTest, AClientThatDoesNotAnswerCountsAsMissing) {
    client->Dead = true;
    messenger = std::make_unique<PurpleMessenger>(client);
    messenger->SetEventSink(&log);
    int ready = 0;
    messenger->WhenReady([&] { ++ready; });
    client->Settle();
    EXPECT_EQ(ready, 1);  // at once: there is nothing to wait for
    EXPECT_THROW((void)messenger->MyStatus(), PlatformError);
    EXPECT_THROW((void)messenger->MySigninName(), PlatformError);
    EXPECT_THROW(messenger->Signin(), PlatformError);
    EXPECT_THROW((void)messenger->MyContacts(), PlatformError);
}

TEST_F(PurpleMessengerTest, TheProgramHearsOfNothingBeforeTheFirstStateIsRead) {
    client->Buddies.insert(7, {u"bob@x"_s, u"Bob Builder"_s});
    client->Conversations.insert(42, {1, u"ann@x"_s, {}, {}, {}});
    client->Holding = true;
    messenger = std::make_unique<PurpleMessenger>(client);
    messenger->SetEventSink(&log);
    messenger->WhenReady([this] {
        // The start-up sequence reads the session here.
        log.lines << u"Ready %1 %2"_s.arg(messenger->MySigninName()).arg(messenger->MyStatus());
    });
    // Bob writes while the client has not answered yet.
    const int bob = client->Open({1, u"bob@x"_s, {}, {}, {}});
    client->Write(bob, u"bob@x"_s, u"hi"_s, 2);
    client->Emit(u"AccountStatusChanged"_s, {FakePurpleClient::kAccount, 1, 2});
    client->Settle();
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_THROW((void)messenger->MyStatus(), PlatformError);

    client->Release();
    client->Settle();
    ASSERT_FALSE(log.lines.isEmpty());
    EXPECT_EQ(log.lines.first(), u"Ready me@x 2"_s);
    EXPECT_EQ(log.lines.filter(u"Created"_s).size(), 2) << log.lines.join(u'|').toStdString();
    ASSERT_TRUE(Window(bob));
    EXPECT_EQ(Window(bob)->History(), u"\r\nBob Builder\r\nhi"_s);
    // A second caller is told at once.
    int later = 0;
    messenger->WhenReady([&] { ++later; });
    EXPECT_EQ(later, 1);
}

TEST_F(PurpleMessengerTest, AnAccountThatChangesWhileItIsReadIsReadAgain) {
    client->Connected = false;
    client->Connecting = true;
    client->Holding = true;
    messenger = std::make_unique<PurpleMessenger>(client);
    messenger->SetEventSink(&log);
    bool ready = false;
    messenger->WhenReady([&] { ready = true; });
    // The first answers say "connecting"; the account signs on before they arrive.
    client->Connected = true;
    client->Connecting = false;
    client->Emit(u"AccountSignedOn"_s, {FakePurpleClient::kAccount});
    client->Settle();
    client->Release();
    client->Settle();
    ASSERT_TRUE(ready);
    EXPECT_EQ(messenger->MyStatus(), StatusOnline);
    EXPECT_TRUE(log.lines.filter(u"Signin"_s).isEmpty());  // the start-up reads it as it is
}

}  // namespace
