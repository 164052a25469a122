#pragma once

#include "platform/messenger/Messenger.h"
#include "platform/messenger/purple/ConversationPlaces.h"
#include "platform/messenger/purple/PurpleBus.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace parlovox::platform::purple {

/// The messenger client Parlovox reads from when it is a libpurple client (Pidgin, Finch)
/// reached through a PurpleBus. Every answer comes from the adapter's own copy of the
/// client's state, kept up to date by the client's signals and by calls whose answers arrive
/// later, so no call ever waits for the client.
///
/// - First state: the session is read when the adapter is made; WhenReady's callback runs once it
///   is (or once the client failed to answer its first call, or quit). No event is raised
///   before, and conversations the client had open before are announced right after.
/// - Session: the account is the one named in the constructor, else the first connected
///   account, else the first one (Signin enables it). Its status primitive gives MyStatus
///   (offline, connecting while libpurple connects, the matching signed-in value otherwise);
///   MySigninName is its user name, MyFriendlyName its alias (the user name when it has
///   none). libpurple keeps no unread-mail count, so UnreadEmailCount always fails.
/// - Windows: every IM and chat conversation is a window whose HWND is the conversation's
///   handle. It is announced once its participants are known (the IM's peer by its bare name
///   and buddy-list alias, or the chat's nicks). Its History is built from the lines the
///   client writes from then on: the user's own lines under MyFriendlyName, others under the
///   participant's friendly name; system, error and replayed lines are left out.
/// - Turning to a conversation: the client's switch to a conversation (Pidgin shows its tab) is
///   the user turning to that window; one not announced yet is raised right after it is.
/// - Typing: the client's typing signals for the account in use say when a contact (keyed by
///   its bare name, as an IM's peer) starts or stops typing; a paused contact has stopped, and
///   so has one whose line has just arrived. Only changes are raised.
/// - Quick messages: the children are the history box and the input box ("RichEdit20W") and
///   the "Button" "&Send"; pressing it sends the input box's text, escaped so that it arrives
///   as the plain text typed.
/// - Geometry: libpurple does not publish where its windows are. The window locator says what
///   the display shows of the client (on X11: its windows with their titles), and
///   ConversationPlaces which window holds the conversation: the one titled with it, or the one
///   seen with its title before (a tabbed window shows the active tab's title only), or the
///   client's only conversation window. A minimised one has negative Left and Top. A
///   conversation whose window was never seen (Wayland, a terminal client) stands at the
///   fallback rectangle: in the middle of the screen when its size is known, else below.
/// - After the client quits or leaves the bus, every call fails.
class PurpleMessenger final : public Messenger {
public:
    struct Rect {
        qint32 Left;
        qint32 Top;
        qint32 Width;
        qint32 Height;
    };
    static constexpr Rect kFallbackGeometry{100, 100, 340, 390};
    /// What the display shows of the client now.
    using WindowLocator = std::function<ClientDesktop()>;

    explicit PurpleMessenger(std::shared_ptr<PurpleBus> bus, QString preferredAccount = {},
                             WindowLocator locator = {});
    ~PurpleMessenger() override;

    void Signin() override;
    [[nodiscard]] qint32 MyStatus() const override;
    [[nodiscard]] QString MySigninName() const override;
    [[nodiscard]] QString MyFriendlyName() const override;
    [[nodiscard]] qint32 UnreadEmailCount(qint32 folder) const override;
    [[nodiscard]] std::shared_ptr<MessengerContacts> MyContacts() const override;
    void SetEventSink(MessengerEvents* sink) override { sink_ = sink; }
    void WhenReady(std::function<void()> ready) override;
    [[nodiscard]] bool TellsHistoryChanges() const override { return true; }

    /// The status value for a libpurple status primitive of a connected account.
    [[nodiscard]] static qint32 StatusFromPrimitive(qint32 primitive);

private:
    class Desktop;
    class Window;
    struct ContactInfo {
        QString Signin;
        QString Friendly;
    };
    /// A line the client wrote into a conversation.
    struct WrittenLine {
        QString Who;
        QString Html;
        quint32 Flags = 0;
    };
    /// A line for a conversation the client has not confirmed yet, and the list of
    /// conversations (by the number of its asking) that will tell whether it is real.
    struct WaitingLine {
        qint32 Conv = 0;
        WrittenLine Line;
        quint64 Ask = 0;
    };
    struct WaitingCall {
        QString Method;
        QVariantList Args;
        PurpleBus::Reply OnReply;
        PurpleBus::Failure OnFailure;
    };
    struct Account {
        qint32 Handle = 0;
        QString UserName;
        QString Alias;
        bool Connected = false;
        bool Connecting = false;
        qint32 Primitive = 0;
    };

    /// Calls the client; at most a few calls wait for their answers at once, the others are
    /// sent in order as answers come.
    void Call(const QString& method, const QVariantList& args, PurpleBus::Reply onReply,
              PurpleBus::Failure onFailure = {});
    void SendWaitingCalls();
    void CallAnswered();
    /// The handles of a list the client gave, the first few thousand of a longer one.
    [[nodiscard]] QList<int> Entries(const QVariantList& values, const char* what);
    /// Keeps a line written to a conversation not known yet until the client says whether
    /// it has such a conversation.
    void WaitForConversation(qint32 conv, WrittenLine line);
    void AskForConversations();
    void LoadFirstState();
    void FirstStateDone();
    void LoadSession(std::function<void(bool answered)> done);
    void LoadAccount(qint32 handle, std::function<void(const Account&)> done);
    void LoadContacts();
    void LoadConversations();
    void Register(qint32 conv);
    void Announce(const std::shared_ptr<Window>& window);
    void LoadTitle(const std::shared_ptr<Window>& window);

    void OnSignal(const QString& name, const QVariantList& args);
    void OnWrote(qint32 conv, const QString& who, const QString& html, quint32 flags);
    void LookAfterSwitch();
    void OnTypingSignal(const QVariantList& args, bool typing);
    void SetTyping(const QString& signin, bool typing);
    void OnClientGone();
    [[nodiscard]] qint32 CurrentStatus() const;
    [[nodiscard]] QString OwnDisplayName() const;
    void RequireClient() const;
    /// Where events go: nowhere until the first state is read.
    [[nodiscard]] MessengerEvents* Events() const;

    std::shared_ptr<PurpleBus> bus_;
    QString preferredAccount_;
    std::shared_ptr<Desktop> desktop_;
    MessengerEvents* sink_ = nullptr;
    bool gone_ = false;
    /// The first state has been read (calls answer from it).
    bool loaded_ = false;
    /// The first state has been read, or will not be.
    bool firstStateDone_ = false;
    /// An account signal came while the session was being read.
    bool sessionStale_ = false;
    std::function<void()> whenReady_;
    /// A look at the display after a switch of tabs is due.
    bool switchLookPending_ = false;
    /// The conversation the user last turned to (0 for none or one that has closed).
    qint32 switchedTo_ = 0;
    Account account_;
    QList<ContactInfo> contacts_;
    QMap<qint32, std::shared_ptr<Window>> windows_;
    /// The contacts of the account that are typing now, as last raised.
    QSet<QString> typing_;
    std::deque<WaitingCall> waitingCalls_;
    int callsInFlight_ = 0;
    QList<WaitingLine> waitingLines_;
    quint64 conversationAsks_ = 0;
    bool askingForConversations_ = false;
    bool saidTooMany_ = false;
    bool saidTooManyConversations_ = false;
    bool saidLinesLeftOut_ = false;
    /// Lets answers that arrive after the adapter is gone find that out.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace parlovox::platform::purple
