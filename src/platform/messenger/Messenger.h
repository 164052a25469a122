#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace parlovox::platform {

// What Parlovox uses of a messenger client, and the contract every adapter keeps (the
// conformance tests check it on each):
//
// - Every call may throw PlatformError (client missing, signed out, window gone); each caller
//   decides what that means. No call blocks for long or runs an event loop: an adapter that
//   talks to another process answers from its own copy of the state and refreshes it in the
//   background.
// - ConversationWnd::History() answers at once from the adapter's own copy, only ever grows by
//   appending (until the window closes), and is cheap enough to be called every 10 ms. Each
//   message is appended with AppendHistoryMessage (HistoryFormat.h): a message's own lines are
//   joined by LF alone, so that none of them can be taken for another participant's header.
// - Every participant in a window's Contacts() has exactly the friendly name that the
//   history's header lines carry for it, so that the reader can find the speaker.
// - The geometry getters may throw while the window's position is unknown.
// - Events are delivered on the user-interface thread, in the client's order, and never from
//   inside a call of the program (never re-entrantly).

/// Own status values of the client (MISTATUS).
enum MessengerStatus : qint32 {
    StatusUnknown = 0,
    StatusOffline = 1,
    StatusOnline = 2,
    StatusInvisible = 6,
    StatusBusy = 10,
    StatusBeRightBack = 14,
    StatusIdle = 18,
    StatusAway = 34,
    StatusOnThePhone = 50,
    StatusOutToLunch = 66,
    StatusFindingServer = 256,
    StatusConnecting = 512,
    StatusSynchronizing = 768,
    StatusDisconnecting = 1024,
};

class MessengerContact {
public:
    virtual ~MessengerContact() = default;
    [[nodiscard]] virtual QString FriendlyName() const = 0;
    /// The contact key: unique per account, used exactly as reported.
    [[nodiscard]] virtual QString SigninName() const = 0;
};

/// A contact collection, indexed from 0 to Count() - 1 in a stable order.
class MessengerContacts {
public:
    virtual ~MessengerContacts() = default;
    [[nodiscard]] virtual int Count() const = 0;
    [[nodiscard]] virtual std::shared_ptr<MessengerContact> Item(int index) const = 0;
};

/// A direct child control of a conversation window, found by its class name.
struct ChildControl {
    QString ClassName;
    QString Caption;
};

/// An open conversation window of the client.
class ConversationWnd {
public:
    virtual ~ConversationWnd() = default;
    /// Non-zero and unique while the window is open.
    [[nodiscard]] virtual qint32 HWND() const = 0;
    /// Screen pixels; Left or Top is negative while the window is minimised.
    [[nodiscard]] virtual qint32 Left() const = 0;
    [[nodiscard]] virtual qint32 Top() const = 0;
    [[nodiscard]] virtual qint32 Width() const = 0;
    [[nodiscard]] virtual qint32 Height() const = 0;
    /// The other participants.
    [[nodiscard]] virtual std::shared_ptr<MessengerContacts> Contacts() const = 0;
    /// The whole conversation as plain text: messages and their header lines separated by CR LF.
    [[nodiscard]] virtual QString History() const = 0;

    /// The window's direct child controls, in order.
    [[nodiscard]] virtual QList<ChildControl> Children() const = 0;
    /// Replaces the text of the child at an index of Children().
    virtual void SetChildText(int index, const QString& text) = 0;
    /// Presses the child button at an index of Children().
    virtual void PressChild(int index) = 0;
};

/// Notifications of the client, delivered on the user-interface thread in the client's order.
class MessengerEvents {
public:
    virtual ~MessengerEvents() = default;
    virtual void OnSignin(qint32 hr) = 0;
    virtual void OnSignout() = 0;
    virtual void OnMyStatusChange(qint32 hr, qint32 myStatus) = 0;
    virtual void OnMyFriendlyNameChange(qint32 hr, const QString& prevFriendlyName) = 0;
    /// The unread count of a folder changed. It carries no out-parameter: a client that
    /// delivers events asynchronously could not honour one, and the program reads the count
    /// again anyway.
    virtual void OnUnreadEmailChange(qint32 folder, qint32 unread) = 0;
    virtual void OnAppShutdown() = 0;
    virtual void OnIMWindowCreated(const std::shared_ptr<ConversationWnd>& window) = 0;
    virtual void OnIMWindowDestroyed(const std::shared_ptr<ConversationWnd>& window) = 0;
    virtual void OnIMWindowContactAdded(const std::shared_ptr<MessengerContact>& contact,
                                        const std::shared_ptr<ConversationWnd>& window) = 0;
    virtual void OnIMWindowContactRemoved(const std::shared_ptr<MessengerContact>& contact,
                                          const std::shared_ptr<ConversationWnd>& window) = 0;
    /// A contact started (typing true) or stopped typing to the user. Only clients that report
    /// typing raise it; signinName is the contact's key as Contacts() gives it.
    virtual void OnContactTyping(const QString& signinName, bool typing) {
        Q_UNUSED(signinName);
        Q_UNUSED(typing);
    }
    /// The user turned to a conversation window: it became the active window, or its tab the
    /// one shown. Raised by clients that tell it, only for windows announced by
    /// OnIMWindowCreated (a window turned to before that is raised right after it).
    virtual void OnIMWindowActivated(const std::shared_ptr<ConversationWnd>& window) {
        Q_UNUSED(window);
    }
    /// A window's history has grown (or changed). Raised by clients that tell it
    /// (Messenger::TellsHistoryChanges), after the change.
    virtual void OnHistoryChanged(const std::shared_ptr<ConversationWnd>& window) {
        Q_UNUSED(window);
    }
};

/// The client object.
class Messenger {
public:
    virtual ~Messenger() = default;

    /// Asks the client to open its own sign-in; the result arrives as OnSignin.
    virtual void Signin() = 0;
    [[nodiscard]] virtual qint32 MyStatus() const = 0;
    [[nodiscard]] virtual QString MySigninName() const = 0;
    [[nodiscard]] virtual QString MyFriendlyName() const = 0;
    /// Unread mail of a folder (0 is the inbox).
    [[nodiscard]] virtual qint32 UnreadEmailCount(qint32 folder) const = 0;
    [[nodiscard]] virtual std::shared_ptr<MessengerContacts> MyContacts() const = 0;

    /// Where the client delivers its notifications; nullptr stops them.
    virtual void SetEventSink(MessengerEvents* sink) = 0;
    /// Whether OnHistoryChanged follows every change of a window's history, so that a reader
    /// may rest while none comes.
    [[nodiscard]] virtual bool TellsHistoryChanges() const { return false; }

    /// Runs `ready` once the adapter holds the client's first state, or knows that it cannot have
    /// it (then every call fails as with a missing client): the start-up sequence asks for the
    /// session only then. An adapter raises no event before that. An adapter whose state is at
    /// hand runs `ready` at once.
    virtual void WhenReady(std::function<void()> ready) { ready(); }
};

}  // namespace parlovox::platform
