// The contract of platform::Messenger (written in its header), checked on every adapter.
// A new adapter joins by adding a harness below and its type to MessengerAdapters.

#include "demo/client/SimMessenger.h"
#include "platform/PlatformError.h"
#include "platform/messenger/purple/PurpleMessenger.h"
#include "support/FakePurpleClient.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

/// Keeps the windows the client announces, and notes a notification that came from inside a
/// call of the program.
class WindowSink final : public MessengerEvents {
public:
    bool insideCall = false;
    int reentrant = 0;
    QList<std::shared_ptr<ConversationWnd>> windows;
    /// The history each change told of, as the window gave it then.
    QStringList changedHistories;

    void OnSignin(qint32) override { Note(); }
    void OnSignout() override { Note(); }
    void OnMyStatusChange(qint32, qint32) override { Note(); }
    void OnMyFriendlyNameChange(qint32, const QString&) override { Note(); }
    void OnUnreadEmailChange(qint32, qint32) override { Note(); }
    void OnAppShutdown() override { Note(); }
    void OnIMWindowCreated(const std::shared_ptr<ConversationWnd>& window) override {
        Note();
        windows << window;
    }
    void OnIMWindowDestroyed(const std::shared_ptr<ConversationWnd>&) override { Note(); }
    void OnIMWindowContactAdded(const std::shared_ptr<MessengerContact>&,
                                const std::shared_ptr<ConversationWnd>&) override {
        Note();
    }
    void OnIMWindowContactRemoved(const std::shared_ptr<MessengerContact>&,
                                  const std::shared_ptr<ConversationWnd>&) override {
        Note();
    }
    void OnHistoryChanged(const std::shared_ptr<ConversationWnd>& window) override {
        Note();
        changedHistories << window->History();
    }

private:
    void Note() {
        if (insideCall) ++reentrant;
    }
};

/// Drives an adapter's client the way people would: a conversation with contacts, a message
/// from one of them, the conversation closing.
template <typename Adapter>
struct Harness;

template <>
struct Harness<SimMessenger> {
    Harness() {
        client->Status = StatusOnline;
        client->SigninName = u"me@x"_s;
        client->FriendlyName = u"Me"_s;
    }
    /// Opens a conversation with contacts (sign-in name, friendly name) and returns once the
    /// client has announced it.
    void OpenConversation(const QList<SimContactInfo>& contacts) {
        client->OpenWindow(next++, contacts, QString(), {}, SimMessenger::DefaultChildren());
    }
    /// A message of a contact, in the history as the contact's friendly name shows it.
    void Say(const ConversationWnd& window, const SimContactInfo& who, const QString& text) {
        client->AppendHistory(window.HWND(), u"\r\n"_s + who.Friendly + u" says:\r\n"_s + text);
    }
    void Close(const ConversationWnd& window) { client->CloseWindow(window.HWND()); }

    std::unique_ptr<SimMessenger> client = std::make_unique<SimMessenger>();
    qint32 next = 100;
};

/// The libpurple adapter on a client in memory that answers as libpurple does: a single
/// contact is an IM with a buddy of that alias, several are a chat room of their nicks.
template <>
struct Harness<purple::PurpleMessenger> {
    Harness() { fake->Settle(); }
    void OpenConversation(const QList<SimContactInfo>& contacts) {
        if (contacts.size() == 1) {
            fake->Buddies.insert(nextBuddy++, {contacts[0].Signin, contacts[0].Friendly});
            fake->Open({1, contacts[0].Signin + u"/home"_s, {}, {}, {}});
        } else {
            QStringList nicks;
            for (const SimContactInfo& contact : contacts)
                nicks << contact.Signin;
            fake->Open({2, u"room@conference.x"_s, nicks, u"me"_s, {}});
        }
        fake->Settle();
    }
    void Say(const ConversationWnd& window, const SimContactInfo& who, const QString& text) {
        fake->Write(window.HWND(), who.Signin, text.toHtmlEscaped(), 2);
        fake->Settle();
    }
    void Close(const ConversationWnd& window) {
        fake->Close(window.HWND());
        fake->Settle();
    }

    std::shared_ptr<testing::FakePurpleClient> fake = std::make_shared<testing::FakePurpleClient>();
    std::unique_ptr<purple::PurpleMessenger> client =
        std::make_unique<purple::PurpleMessenger>(fake);
    int nextBuddy = 7;
};

template <typename Adapter>
class MessengerContract : public ::testing::Test {
protected:
    Harness<Adapter> harness;
    Messenger& client = *harness.client;
    WindowSink sink;
    const SimContactInfo ann{u"ann@x"_s, u"Ann :)"_s};
    const SimContactInfo bob{u"bob@x"_s, u"Bob"_s};

    void SetUp() override { client.SetEventSink(&sink); }
    void TearDown() override { client.SetEventSink(nullptr); }

    std::shared_ptr<ConversationWnd> Open(const QList<SimContactInfo>& contacts) {
        harness.OpenConversation(contacts);
        QCoreApplication::processEvents();
        EXPECT_FALSE(sink.windows.isEmpty());
        return sink.windows.isEmpty() ? nullptr : sink.windows.last();
    }
};

using MessengerAdapters = ::testing::Types<SimMessenger, purple::PurpleMessenger>;
TYPED_TEST_SUITE(MessengerContract, MessengerAdapters);

TYPED_TEST(MessengerContract, HistoryOnlyGrowsAndNamesEachSpeakerAsTheContactListDoes) {
    const auto window = this->Open({this->ann, this->bob});
    ASSERT_TRUE(window);
    QString before = window->History();
    for (const auto& [who, text] : {std::pair{this->ann, u"hi :)"_s}, {this->bob, u"yo"_s}}) {
        this->harness.Say(*window, who, text);
        QCoreApplication::processEvents();
        const QString after = window->History();
        ASSERT_TRUE(after.startsWith(before));
        const QString added = after.mid(before.size());
        // CR LF, a header line that begins with the speaker's friendly name, CR LF, the text.
        const auto contacts = window->Contacts();
        QString friendly;
        for (int i = 0; i < contacts->Count(); ++i) {
            if (contacts->Item(i)->SigninName() == who.Signin)
                friendly = contacts->Item(i)->FriendlyName();
        }
        EXPECT_TRUE(added.startsWith(u"\r\n"_s + friendly)) << added.toStdString();
        EXPECT_TRUE(added.endsWith(u"\r\n"_s + text)) << added.toStdString();
        before = after;
    }
}

TYPED_TEST(MessengerContract, AWindowHasAHandleWhileOpenAndFailsAfterClosing) {
    const auto first = this->Open({this->ann});
    const auto second = this->Open({this->bob});
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->HWND(), 0);
    EXPECT_NE(first->HWND(), second->HWND());
    EXPECT_EQ(first->Contacts()->Item(0)->SigninName(), this->ann.Signin);
    this->harness.Close(*first);
    QCoreApplication::processEvents();
    EXPECT_THROW((void)first->History(), PlatformError);
    EXPECT_THROW((void)first->Contacts(), PlatformError);
    EXPECT_NO_THROW((void)second->History());
}

TYPED_TEST(MessengerContract, ContactListsKeepTheirOrder) {
    const auto window = this->Open({this->ann, this->bob});
    ASSERT_TRUE(window);
    for (int round = 0; round < 2; ++round) {
        const auto contacts = window->Contacts();
        ASSERT_EQ(contacts->Count(), 2);
        EXPECT_EQ(contacts->Item(0)->SigninName(), this->ann.Signin);
        EXPECT_EQ(contacts->Item(1)->SigninName(), this->bob.Signin);
        EXPECT_THROW((void)contacts->Item(2), PlatformError);
    }
}

TYPED_TEST(MessengerContract, AClientThatTellsHistoryChangesTellsEachAfterItIsMade) {
    const auto window = this->Open({this->ann});
    ASSERT_TRUE(window);
    this->sink.changedHistories.clear();
    this->harness.Say(*window, this->ann, u"one"_s);
    this->harness.Say(*window, this->ann, u"two"_s);
    QCoreApplication::processEvents();
    if (!this->client.TellsHistoryChanges()) {
        EXPECT_TRUE(this->sink.changedHistories.isEmpty());
        return;
    }
    ASSERT_EQ(this->sink.changedHistories.size(), 2);
    EXPECT_TRUE(this->sink.changedHistories[0].endsWith(u"one"_s));
    EXPECT_EQ(this->sink.changedHistories[1], window->History());
}

TYPED_TEST(MessengerContract, OnceReadyTheSessionIsThereToRead) {
    int ready = 0;
    this->client.WhenReady([&] { ++ready; });
    QCoreApplication::processEvents();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(this->client.MyStatus(), StatusOnline);
    EXPECT_EQ(this->client.MySigninName(), u"me@x"_s);
}

TYPED_TEST(MessengerContract, NoEventIsDeliveredFromInsideACall) {
    const auto window = this->Open({this->ann});
    ASSERT_TRUE(window);
    this->sink.insideCall = true;
    (void)this->client.MyStatus();
    (void)this->client.MySigninName();
    (void)this->client.MyFriendlyName();
    (void)this->client.MyContacts();
    try {
        (void)this->client.UnreadEmailCount(0);
    } catch (const PlatformError&) {
        // A client may have no unread count.
    }
    (void)window->History();
    (void)window->Contacts();
    try {
        (void)window->Left();
    } catch (const PlatformError&) {
        // The position may be unknown.
    }
    this->client.Signin();  // its answer comes later, as an event
    this->sink.insideCall = false;
    EXPECT_EQ(this->sink.reentrant, 0);
}

}  // namespace
}  // namespace parlovox::platform
