// The libpurple adapter against real parts on loopback: an XMPP server (prosody) and two
// libpurple clients (finch), each on a private session bus, the adapter on alice's. The test
// starts every process itself, stops each by its id, and waits for conditions with deadlines.

#include "platform/PlatformError.h"
#include "platform/messenger/purple/MessageText.h"
#include "platform/messenger/purple/PurpleMessenger.h"
#include "platform/messenger/purple/dbus/DBusPurpleBus.h"
#include "support/ChatDesktop.h"

#include <QDBusConnection>
#include <QDBusMetaType>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace parlovox::platform;
using namespace Qt::StringLiterals;
using parlovox::test::ChatLoopback;
using parlovox::test::MissingProgram;
using parlovox::test::Processes;
using parlovox::test::WaitUntil;
using purple::DBusPurpleBus;
using purple::PurpleMessenger;

class EventLog final : public MessengerEvents {
public:
    QStringList lines;
    QList<std::shared_ptr<ConversationWnd>> windows;
    void OnSignin(qint32 hr) override { lines << u"Signin %1"_s.arg(hr); }
    void OnSignout() override { lines << u"Signout"_s; }
    void OnMyStatusChange(qint32, qint32 s) override { lines << u"Status %1"_s.arg(s); }
    void OnMyFriendlyNameChange(qint32, const QString&) override { lines << u"Name"_s; }
    void OnUnreadEmailChange(qint32, qint32) override {}
    void OnAppShutdown() override { lines << u"Shutdown"_s; }
    void OnIMWindowCreated(const std::shared_ptr<ConversationWnd>& w) override { windows << w; }
    void OnIMWindowDestroyed(const std::shared_ptr<ConversationWnd>&) override {}
    void OnIMWindowContactAdded(const std::shared_ptr<MessengerContact>& c,
                                const std::shared_ptr<ConversationWnd>&) override {
        lines << u"Added "_s + c->SigninName();
    }
    void OnIMWindowContactRemoved(const std::shared_ptr<MessengerContact>& c,
                                  const std::shared_ptr<ConversationWnd>&) override {
        lines << u"Removed "_s + c->SigninName();
    }
    void OnContactTyping(const QString& signinName, bool typing) override {
        lines << u"Typing %1 %2"_s.arg(signinName, typing ? u"on"_s : u"off"_s);
    }
};

/// A blocking call on a client's bus.
QVariant Ask(const QDBusConnection& bus, const QString& method, const QVariantList& args = {}) {
    return parlovox::test::AskPurple(bus, method, args);
}

TEST(PurpleLoopbackTest, ReadsAndWritesARealConversation) {
    if (const QString missing = MissingProgram(ChatLoopback::Programs(false)); !missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.toStdString()
                     << " (prosody, finch, tmux, dbus-daemon: scripts/setup.sh installs them)";
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QTemporaryDir folder;
    Processes processes;
    ChatLoopback loopback(processes, folder.path());
    ASSERT_TRUE(loopback.StartServer());
    const QString aliceAddress = loopback.StartFinch(u"alice"_s);
    const QString bobAddress = loopback.StartFinch(u"bob"_s);
    ASSERT_FALSE(aliceAddress.isEmpty());
    ASSERT_FALSE(bobAddress.isEmpty());
    const QDBusConnection alice = QDBusConnection::connectToBus(aliceAddress, u"alice"_s);
    const QDBusConnection bob = QDBusConnection::connectToBus(bobAddress, u"bob"_s);
    ASSERT_TRUE(WaitUntil([&] {
        return DBusPurpleBus::ServiceIsRegistered(alice) && DBusPurpleBus::ServiceIsRegistered(bob);
    }));

    // Sign-in: the adapter follows alice's account from whatever state it finds.
    EventLog log;
    PurpleMessenger messenger(std::make_shared<DBusPurpleBus>(alice));
    messenger.SetEventSink(&log);
    const auto status = [&] {
        try {
            return messenger.MyStatus();
        } catch (const PlatformError&) {
            return qint32{StatusUnknown};
        }
    };
    ASSERT_TRUE(WaitUntil([&] { return status() == StatusOnline; }));
    EXPECT_EQ(messenger.MySigninName(), u"alice@localhost/test"_s);
    EXPECT_EQ(messenger.MyFriendlyName(), u"Alice Liddell"_s);
    const int aliceAccount =
        Ask(alice, u"PurpleAccountsFindConnected"_s, {u"alice@localhost/test"_s, u"prpl-jabber"_s})
            .toInt();
    Ask(alice, u"PurpleAccountSetEnabled"_s, {aliceAccount, u"gnt-purple"_s, 0});
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Signout"_s); }));
    EXPECT_EQ(status(), StatusOffline);
    messenger.Signin();
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Signin 0"_s); }));
    ASSERT_TRUE(WaitUntil([&] { return status() == StatusOnline; }));

    // Bob writes twice: markup and entities, then emoticon codes.
    int bobAccount = 0;
    ASSERT_TRUE(WaitUntil([&] {
        bobAccount =
            Ask(bob, u"PurpleAccountsFindConnected"_s, {u"bob@localhost/test"_s, u"prpl-jabber"_s})
                .toInt();
        return bobAccount != 0;
    }));
    ASSERT_TRUE(WaitUntil([&] {
        return Ask(alice, u"PurpleFindBuddy"_s, {aliceAccount, u"bob@localhost"_s}).toInt() != 0;
    }));
    const int bobConv =
        Ask(bob, u"PurpleConversationNew"_s, {1, bobAccount, u"alice@localhost"_s}).toInt();
    const int bobIm = Ask(bob, u"PurpleConvIm"_s, {bobConv}).toInt();
    Ask(bob, u"PurpleConvImSend"_s, {bobIm, u"x &lt; y &amp; <b>bold</b> &#65;"_s});
    Ask(bob, u"PurpleConvImSend"_s, {bobIm, u"smile :-) (y) ;)"_s});
    const QString expected =
        u"\r\nBob Builder\r\nx < y & bold A\r\nBob Builder\r\nsmile :-) (y) ;)"_s;
    ASSERT_TRUE(WaitUntil([&] {
        return !log.windows.isEmpty() && log.windows.first()->History() == expected;
    })) << (log.windows.isEmpty() ? std::string("no window")
                                  : log.windows.first()->History().toStdString());
    const auto im = log.windows.first();
    EXPECT_NE(im->HWND(), 0);
    ASSERT_EQ(im->Contacts()->Count(), 1);
    EXPECT_EQ(im->Contacts()->Item(0)->SigninName(), u"bob@localhost"_s);
    EXPECT_EQ(im->Contacts()->Item(0)->FriendlyName(), u"Bob Builder"_s);

    // A quick message arrives at bob as the plain text typed.
    im->SetChildText(1, u"pong <3 & bye"_s);
    im->PressChild(2);
    ASSERT_TRUE(WaitUntil([&] {
        for (const int entry :
             Ask(bob, u"PurpleConversationGetMessageHistory"_s, {bobConv}).value<QList<int>>()) {
            if (Ask(bob, u"PurpleConversationMessageGetFlags"_s, {entry}).toInt() & 2 &&
                purple::HtmlToPlainText(
                    Ask(bob, u"PurpleConversationMessageGetMessage"_s, {entry}).toString()) ==
                    u"pong <3 & bye"_s)
                return true;
        }
        return false;
    }));
    ASSERT_TRUE(WaitUntil(
        [&] { return im->History() == expected + u"\r\nAlice Liddell\r\npong <3 & bye"_s; }));

    // Bob's chat states: typing (1), then not typing (0).
    const QVariant bobConnection = Ask(bob, u"PurpleAccountGetConnection"_s, {bobAccount});
    Ask(bob, u"ServSendTyping"_s, {bobConnection, u"alice@localhost"_s, 1});
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Typing bob@localhost on"_s); }));
    Ask(bob, u"ServSendTyping"_s, {bobConnection, u"alice@localhost"_s, 0});
    ASSERT_TRUE(WaitUntil([&] {
        return log.lines.lastIndexOf(u"Typing bob@localhost off"_s) >
               log.lines.lastIndexOf(u"Typing bob@localhost on"_s);
    }));

    // A chat room: bob joins and leaves while alice is in it.
    const QMap<QString, QString> room{{u"room"_s, u"lounge"_s},
                                      {u"server"_s, u"conference.localhost"_s}};
    auto withHandle = [&](const QString& nick) {
        QMap<QString, QString> components = room;
        components.insert(u"handle"_s, nick);
        return QVariant::fromValue(components);
    };
    Ask(alice, u"ServJoinChat"_s,
        {Ask(alice, u"PurpleAccountGetConnection"_s, {aliceAccount}), withHandle(u"alice"_s)});
    ASSERT_TRUE(WaitUntil([&] { return log.windows.size() == 2; }));
    Ask(bob, u"ServJoinChat"_s,
        {Ask(bob, u"PurpleAccountGetConnection"_s, {bobAccount}), withHandle(u"bob"_s)});
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Added bob"_s); }));
    int bobRoom = 0;
    ASSERT_TRUE(WaitUntil([&] {
        bobRoom = Ask(bob, u"PurpleFindConversationWithAccount"_s,
                      {2, u"lounge@conference.localhost"_s, bobAccount})
                      .toInt();
        return bobRoom != 0;
    }));
    Ask(bob, u"PurpleConversationDestroy"_s, {bobRoom});
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Removed bob"_s); }));

    // A status change, then the client quitting.
    const int away = Ask(alice, u"PurpleSavedstatusNew"_s, {u"Out"_s, 5}).toInt();
    Ask(alice, u"PurpleSavedstatusActivate"_s, {away});
    ASSERT_TRUE(WaitUntil([&] { return status() == StatusAway; }));
    EXPECT_TRUE(log.lines.contains(u"Status %1"_s.arg(StatusAway)));
    Ask(alice, u"PurpleCoreQuit"_s);
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Shutdown"_s); }));
    EXPECT_THROW((void)messenger.MyStatus(), PlatformError);
    messenger.SetEventSink(nullptr);
}

}  // namespace
