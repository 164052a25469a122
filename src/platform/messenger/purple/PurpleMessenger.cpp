#include "platform/messenger/purple/PurpleMessenger.h"

#include "platform/PlatformError.h"
#include "platform/messenger/purple/HistoryText.h"
#include "platform/messenger/purple/MessageText.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace parlovox::platform::purple {
namespace {

using namespace Qt::StringLiterals;

// libpurple's values.
constexpr qint32 kConversationIm = 1;
constexpr qint32 kConversationChat = 2;
constexpr qint32 kUpdateTitle = 11;  // PurpleConvUpdateType
constexpr quint32 kMessageSend = 0x1;
constexpr quint32 kMessageSystem = 0x4;
constexpr quint32 kMessageError = 0x200;
constexpr quint32 kMessageDelayed = 0x400;
constexpr qint32 kFailed = static_cast<qint32>(0x80004005);  // E_FAIL
/// How long after a switch of tabs the window's new title is surely on the display.
constexpr int kSwitchSettleMs = 300;
/// The most entries taken from one list the client gives (accounts, buddies, conversations,
/// the people in a chat): a client with more is left partly unread, not followed into a freeze.
constexpr qsizetype kMaxListEntries = kMaxHandles - 1;
/// The most calls waiting for their answers at once; the others wait their turn in order.
constexpr int kMaxCallsInFlight = 32;
/// The most conversations followed at once; a further one is left out until one closes.
constexpr qsizetype kMaxConversations = 64;
/// The most lines kept for conversations that are not known yet.
constexpr qsizetype kMaxWaitingLines = 200;

qint32 IntAt(const QVariantList& values, int index) {
    return index < values.size() ? values.at(index).toInt() : 0;
}
QString StringAt(const QVariantList& values, int index) {
    return index < values.size() ? values.at(index).toString() : QString();
}
QList<int> HandlesAt(const QVariantList& values, int index) {
    return index < values.size() ? values.at(index).value<QList<int>>() : QList<int>();
}

/// Says once on the console that something of the client was left out.
void SayOnce(bool& said, const QString& what) {
    if (std::exchange(said, true)) return;
    qWarning("%s", qUtf8Printable(what));
}

/// The contact key of an IM peer: XMPP names carry a resource ("bob@host/laptop") that
/// changes from one login to the next; the bare name is the contact.
QString BareName(const QString& name) {
    const qsizetype slash = name.indexOf(u'/');
    return ContactKey(slash < 0 ? QStringView(name) : QStringView(name).left(slash));
}

/// Collects the answers of several calls and runs `done` once all have come (a failed call
/// leaves an empty answer).
class Gather {
public:
    Gather(int count, std::function<void(const QList<QVariantList>&)> done)
        : state_(std::make_shared<State>()) {
        state_->Answers.resize(count);
        state_->Left = count;
        state_->Done = std::move(done);
        if (count == 0) state_->Done(state_->Answers);
    }
    PurpleBus::Reply Reply(int index) const {
        return [state = state_, index](const QVariantList& values) {
            state->Answers[index] = values;
            Finish(*state);
        };
    }
    PurpleBus::Failure Failure() const {
        return [state = state_](const QString&) { Finish(*state); };
    }

private:
    struct State {
        QList<QVariantList> Answers;
        int Left = 0;
        std::function<void(const QList<QVariantList>&)> Done;
    };
    static void Finish(State& state) {
        if (--state.Left == 0) state.Done(state.Answers);
    }
    std::shared_ptr<State> state_;
};

class ContactItem final : public MessengerContact {
public:
    ContactItem(QString signin, QString friendly)
        : signin_(std::move(signin)), friendly_(std::move(friendly)) {}
    QString FriendlyName() const override { return friendly_; }
    QString SigninName() const override { return signin_; }

private:
    QString signin_;
    QString friendly_;
};

class ContactCollection final : public MessengerContacts {
public:
    explicit ContactCollection(QList<std::shared_ptr<MessengerContact>> items)
        : items_(std::move(items)) {}
    int Count() const override { return static_cast<int>(items_.size()); }
    std::shared_ptr<MessengerContact> Item(int index) const override {
        if (index < 0 || index >= items_.size()) throw PlatformError("contact index out of range");
        return items_.at(index);
    }

private:
    QList<std::shared_ptr<MessengerContact>> items_;
};

/// The text typed into the input box as libpurple HTML that shows exactly that text.
QString EscapedForSending(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(u"\r\n"_s, u"<br>"_s);
    html.replace(u'\n', u"<br>"_s);
    html.replace(u'\r', u"<br>"_s);
    return html;
}

}  // namespace

/// What the display shows of the client, looked at no more often than every 100 ms (the four
/// geometry getters are read one after the other, and every conversation is placed from the
/// same look), and which of its windows holds each conversation.
class PurpleMessenger::Desktop {
public:
    Desktop(WindowLocator locator, std::function<QHash<qint32, QString>()> titles)
        : locator_(std::move(locator)), titles_(std::move(titles)) {}

    /// Where a conversation's window stands, as the program sees windows: a minimised one off
    /// the screen, one never seen at the fallback place.
    Rect Place(qint32 conv, const QString& title) {
        if (!locator_) return kFallbackGeometry;
        if (!looked_.isValid() || looked_.hasExpired(100)) Look();
        const std::optional<ScreenRect> found = places_.Find(conv, title, now_.Windows);
        if (!found) return Fallback(now_.Screen);
        if (found->Minimised) return {-32000, -32000, found->Width, found->Height};
        return {found->Left, found->Top, found->Width, found->Height};
    }
    /// Looks now, and learns which window shows which conversation.
    void Look() {
        if (!locator_) return;
        now_ = locator_();
        looked_.start();
        places_.Learn(titles_(), now_.Windows);
    }
    void Forget(qint32 conv) { places_.Forget(conv); }

private:
    static Rect Fallback(const std::optional<ScreenRect>& screen) {
        if (!screen || screen->Width < kFallbackGeometry.Width ||
            screen->Height < kFallbackGeometry.Height)
            return kFallbackGeometry;
        // In the middle of the screen, where a window manager puts a new window: the
        // characters around it stay clear of the edges and of a buddy list at the side.
        return {screen->Left + (screen->Width - kFallbackGeometry.Width) / 2,
                screen->Top + (screen->Height - kFallbackGeometry.Height) / 2,
                kFallbackGeometry.Width, kFallbackGeometry.Height};
    }

    WindowLocator locator_;
    std::function<QHash<qint32, QString>()> titles_;
    QElapsedTimer looked_;
    ClientDesktop now_;
    ConversationPlaces places_;
};

class PurpleMessenger::Window final : public ConversationWnd {
public:
    Window(qint32 conv, std::weak_ptr<PurpleBus> bus, std::shared_ptr<Desktop> desktop)
        : conv_(conv), bus_(std::move(bus)), desktop_(std::move(desktop)) {}

    qint32 HWND() const override { return conv_; }
    qint32 Left() const override { return Geometry().Left; }
    qint32 Top() const override { return Geometry().Top; }
    qint32 Width() const override { return Geometry().Width; }
    qint32 Height() const override { return Geometry().Height; }
    std::shared_ptr<MessengerContacts> Contacts() const override {
        RequireOpen();
        QList<std::shared_ptr<MessengerContact>> items;
        for (const ContactInfo& contact : Participants)
            items << std::make_shared<ContactItem>(contact.Signin, contact.Friendly);
        return std::make_shared<ContactCollection>(std::move(items));
    }
    QString History() const override {
        RequireOpen();
        return History_.Text();
    }
    QList<ChildControl> Children() const override {
        RequireOpen();
        return {
            {u"RichEdit20W"_s, QString()}, {u"RichEdit20W"_s, Input_}, {u"Button"_s, u"&Send"_s}};
    }
    void SetChildText(int index, const QString& text) override {
        RequireOpen();
        if (index != 1) throw PlatformError("only the input box takes text");
        Input_ = text;
    }
    void PressChild(int index) override {
        RequireOpen();
        if (index != 2) throw PlatformError("only the Send button can be pressed");
        const auto bus = bus_.lock();
        if (!bus) throw PlatformError("the messenger client has gone");
        if (Input_.isEmpty()) return;
        const QString html = EscapedForSending(std::exchange(Input_, QString()));
        const bool im = Type == kConversationIm;
        bus->Call(im ? u"PurpleConvIm"_s : u"PurpleConvChat"_s, {conv_},
                  [bus, im, html](const QVariantList& values) {
                      bus->Call(im ? u"PurpleConvImSend"_s : u"PurpleConvChatSend"_s,
                                {IntAt(values, 0), html}, {}, {});
                  },
                  {});
    }

    qint32 Type = 0;
    qint32 AccountHandle = 0;
    /// The user's own nick in a chat.
    QString OwnNick;
    /// The conversation's title, which the client's window shows.
    QString Title;
    QList<ContactInfo> Participants;
    HistoryText History_;
    bool Open = true;
    /// Its participants are known: it is announced as soon as the program may hear of it.
    bool Known = false;
    bool Announced = false;
    /// Lines written before the window was announced, in order.
    QList<WrittenLine> Pending;

    [[nodiscard]] QString DisplayNameOf(const QString& who) const {
        if (Type == kConversationIm && !Participants.isEmpty())
            return Participants.first().Friendly;
        for (const ContactInfo& contact : Participants)
            if (contact.Signin == who) return contact.Friendly;
        return SingleLineName(who);
    }

private:
    void RequireOpen() const {
        if (!Open) throw PlatformError("the conversation window has closed");
    }
    Rect Geometry() const {
        RequireOpen();
        return desktop_->Place(conv_, Title);
    }

    qint32 conv_;
    std::weak_ptr<PurpleBus> bus_;
    std::shared_ptr<Desktop> desktop_;
    QString Input_;
};

PurpleMessenger::PurpleMessenger(std::shared_ptr<PurpleBus> bus, QString preferredAccount,
                                 WindowLocator locator)
    : bus_(std::move(bus)),
      preferredAccount_(std::move(preferredAccount)),
      desktop_(std::make_shared<Desktop>(std::move(locator), [this] {
          QHash<qint32, QString> titles;
          for (const auto& window : std::as_const(windows_))
              titles.insert(window->HWND(), window->Title);
          return titles;
      })) {
    bus_->SetSignalHandler(
        [this](const QString& name, const QVariantList& args) { OnSignal(name, args); });
    bus_->SetVanishedHandler([this] { OnClientGone(); });
    LoadFirstState();
}

void PurpleMessenger::LoadFirstState() {
    LoadSession([this](bool answered) {
        if (gone_) {
            FirstStateDone();
            return;
        }
        // The account changed while it was being read: what was read may be stale.
        if (answered && std::exchange(sessionStale_, false)) {
            LoadFirstState();
            return;
        }
        loaded_ = answered;
        FirstStateDone();
        if (!loaded_) return;
        // Conversations that came up while the session was read are announced now, after the
        // program has read the session, and so are those that were open before.
        for (const auto& window : windows_.values())
            if (window->Known) Announce(window);
        LoadContacts();
        LoadConversations();
    });
}

void PurpleMessenger::FirstStateDone() {
    firstStateDone_ = true;
    if (auto ready = std::exchange(whenReady_, {})) ready();
}

void PurpleMessenger::WhenReady(std::function<void()> ready) {
    if (firstStateDone_) {
        ready();
        return;
    }
    whenReady_ = std::move(ready);
}

MessengerEvents* PurpleMessenger::Events() const {
    // Nothing is raised before the program could read the first state.
    return loaded_ ? sink_ : nullptr;
}

PurpleMessenger::~PurpleMessenger() {
    *alive_ = false;
    bus_->SetSignalHandler({});
    bus_->SetVanishedHandler({});
}

void PurpleMessenger::Call(const QString& method, const QVariantList& args,
                           PurpleBus::Reply onReply, PurpleBus::Failure onFailure) {
    waitingCalls_.push_back({method, args, std::move(onReply), std::move(onFailure)});
    SendWaitingCalls();
}

void PurpleMessenger::SendWaitingCalls() {
    while (callsInFlight_ < kMaxCallsInFlight && !waitingCalls_.empty()) {
        WaitingCall call = std::move(waitingCalls_.front());
        waitingCalls_.pop_front();
        ++callsInFlight_;
        // An answer that arrives after the adapter has gone is dropped. The bus answers from the
        // event loop, never inside Call, so the next call goes out before this answer is used.
        bus_->Call(
            call.Method, call.Args,
            [this, alive = alive_, onReply = std::move(call.OnReply)](const QVariantList& values) {
                if (!*alive) return;
                CallAnswered();
                if (onReply) onReply(values);
            },
            [this, alive = alive_, onFailure = std::move(call.OnFailure)](const QString& message) {
                if (!*alive) return;
                CallAnswered();
                if (onFailure) onFailure(message);
            });
    }
}

void PurpleMessenger::CallAnswered() {
    --callsInFlight_;
    SendWaitingCalls();
}

QList<int> PurpleMessenger::Entries(const QVariantList& values, const char* what) {
    QList<int> handles = HandlesAt(values, 0);
    if (handles.size() > kMaxListEntries) {
        SayOnce(saidTooMany_,
                u"The messenger client listed more than %1 %2; Parlovox follows the first %1."_s
                    .arg(kMaxListEntries)
                    .arg(QLatin1StringView(what)));
        handles.resize(kMaxListEntries);
    }
    return handles;
}

void PurpleMessenger::LoadSession(std::function<void(bool answered)> done) {
    Call(
        u"PurpleAccountsGetAll"_s, {},
        [this, done](const QVariantList& values) {
            const QList<int> handles = Entries(values, "accounts");
            auto accounts = std::make_shared<QList<Account>>(handles.size());
            auto left = std::make_shared<qsizetype>(handles.size());
            const auto choose = [this, accounts, done] {
                const Account* chosen = nullptr;
                for (const Account& a : *accounts)
                    if (!preferredAccount_.isEmpty() && a.UserName == preferredAccount_)
                        chosen = &a;
                for (const Account& a : *accounts)
                    if (!chosen && a.Connected) chosen = &a;
                if (!chosen && !accounts->isEmpty()) chosen = &accounts->first();
                account_ = chosen ? *chosen : Account{};
                done(true);
            };
            if (handles.isEmpty()) {
                choose();
                return;
            }
            for (qsizetype i = 0; i < handles.size(); ++i) {
                LoadAccount(handles.at(i), [accounts, left, i, choose](const Account& a) {
                    (*accounts)[i] = a;
                    if (--*left == 0) choose();
                });
            }
        },
        [done](const QString&) { done(false); });
}

void PurpleMessenger::LoadAccount(qint32 handle, std::function<void(const Account&)> done) {
    Gather gather(5, [this, handle, done](const QList<QVariantList>& answers) {
        Account account;
        account.Handle = handle;
        account.UserName = ContactKey(StringAt(answers[0], 0));
        account.Alias = ContactKey(StringAt(answers[1], 0));
        account.Connected = IntAt(answers[2], 0) != 0;
        account.Connecting = IntAt(answers[3], 0) != 0;
        const qint32 status = IntAt(answers[4], 0);
        if (status == 0) {
            done(account);
            return;
        }
        Call(
            u"PurpleStatusGetType"_s, {status},
            [this, account, done](const QVariantList& type) mutable {
                Call(
                    u"PurpleStatusTypeGetPrimitive"_s, {IntAt(type, 0)},
                    [account, done](const QVariantList& primitive) mutable {
                        account.Primitive = IntAt(primitive, 0);
                        done(account);
                    },
                    [account, done](const QString&) { done(account); });
            },
            [account, done](const QString&) { done(account); });
    });
    Call(u"PurpleAccountGetUsername"_s, {handle}, gather.Reply(0), gather.Failure());
    Call(u"PurpleAccountGetAlias"_s, {handle}, gather.Reply(1), gather.Failure());
    Call(u"PurpleAccountIsConnected"_s, {handle}, gather.Reply(2), gather.Failure());
    Call(u"PurpleAccountIsConnecting"_s, {handle}, gather.Reply(3), gather.Failure());
    Call(u"PurpleAccountGetActiveStatus"_s, {handle}, gather.Reply(4), gather.Failure());
}

void PurpleMessenger::LoadContacts() {
    Call(u"PurpleBlistGetBuddies"_s, {}, [this](const QVariantList& values) {
        const QList<int> buddies = Entries(values, "buddies");
        const qsizetype count = buddies.size();
        Gather gather(static_cast<int>(count * 3),
                      [this, count](const QList<QVariantList>& answers) {
                          QList<ContactInfo> contacts;
                          for (qsizetype i = 0; i < count; ++i) {
                              if (IntAt(answers[i * 3], 0) != account_.Handle) continue;
                              const QString name = ContactKey(StringAt(answers[i * 3 + 1], 0));
                              QString alias = StringAt(answers[i * 3 + 2], 0);
                              if (alias.isEmpty()) alias = name;
                              contacts << ContactInfo{name, SingleLineName(alias)};
                          }
                          contacts_ = std::move(contacts);
                      });
        for (qsizetype i = 0; i < count; ++i) {
            const int index = static_cast<int>(i * 3);
            Call(u"PurpleBuddyGetAccount"_s, {buddies[i]}, gather.Reply(index), gather.Failure());
            Call(u"PurpleBuddyGetName"_s, {buddies[i]}, gather.Reply(index + 1), gather.Failure());
            Call(u"PurpleBuddyGetAlias"_s, {buddies[i]}, gather.Reply(index + 2), gather.Failure());
        }
    });
}

void PurpleMessenger::LoadConversations() {
    Call(u"PurpleGetConversations"_s, {}, [this](const QVariantList& values) {
        for (const int conv : Entries(values, "conversations"))
            Register(conv);
    });
}

void PurpleMessenger::Register(qint32 conv) {
    if (conv == 0 || windows_.contains(conv)) return;
    if (windows_.size() >= kMaxConversations) {
        SayOnce(saidTooManyConversations_,
                u"The messenger client has more than %1 conversations open; Parlovox follows "
                u"the first %1."_s.arg(kMaxConversations));
        return;
    }
    auto window = std::make_shared<Window>(conv, bus_, desktop_);
    LoadTitle(window);
    windows_.insert(conv, window);
    // Lines that came before the client confirmed the conversation come first, in order.
    for (auto it = waitingLines_.begin(); it != waitingLines_.end();) {
        if (it->Conv == conv) {
            window->Pending << it->Line;
            it = waitingLines_.erase(it);
        } else {
            ++it;
        }
    }
    Gather gather(3, [this, window](const QList<QVariantList>& answers) {
        if (!window->Open) return;
        window->Type = IntAt(answers[0], 0);
        if (window->Type != kConversationIm && window->Type != kConversationChat) {
            // Gone before it could be looked at, or not a conversation at all.
            window->Open = false;
            if (windows_.value(window->HWND()) == window) windows_.remove(window->HWND());
            return;
        }
        window->AccountHandle = IntAt(answers[2], 0);
        const QString name = StringAt(answers[1], 0);
        if (window->Type == kConversationIm) {
            // The peer's display name is the alias in the buddy list, whatever the client's
            // user interface shows.
            const QString bare = BareName(name);
            Call(
                u"PurpleFindBuddy"_s, {window->AccountHandle, bare},
                [this, window, bare](const QVariantList& buddy) {
                    const auto finish = [this, window, bare](const QString& alias) {
                        window->Participants = {
                            {bare, SingleLineName(alias.isEmpty() ? bare : alias)}};
                        Announce(window);
                    };
                    if (IntAt(buddy, 0) == 0) {
                        finish(QString());
                        return;
                    }
                    Call(
                        u"PurpleBuddyGetAlias"_s, {IntAt(buddy, 0)},
                        [finish](const QVariantList& alias) { finish(StringAt(alias, 0)); },
                        [finish](const QString&) { finish(QString()); });
                },
                [this, window, bare](const QString&) {
                    window->Participants = {{bare, SingleLineName(bare)}};
                    Announce(window);
                });
            return;
        }
        // A chat: its participants by their nicks, which are all libpurple tells of them.
        const qint32 conv = window->HWND();
        Call(
            u"PurpleConvChat"_s, {conv},
            [this, window](const QVariantList& chat) {
                Call(u"PurpleConvChatGetNick"_s, {IntAt(chat, 0)},
                     [window](const QVariantList& nick) {
                         window->OwnNick = ContactKey(StringAt(nick, 0));
                     });
                Call(
                    u"PurpleConvChatGetUsers"_s, {IntAt(chat, 0)},
                    [this, window](const QVariantList& users) {
                        const QList<int> handles = Entries(users, "people in a chat");
                        Gather names(static_cast<int>(handles.size()), [this, window](const QList<
                                                                                      QVariantList>&
                                                                                          answers) {
                            for (const QVariantList& answer : answers) {
                                const QString nick = ContactKey(StringAt(answer, 0));
                                if (!nick.isEmpty())
                                    window->Participants << ContactInfo{nick, SingleLineName(nick)};
                            }
                            Announce(window);
                        });
                        for (int i = 0; i < handles.size(); ++i)
                            Call(u"PurpleConvChatCbGetName"_s, {handles[i]}, names.Reply(i),
                                 names.Failure());
                    },
                    [this, window](const QString&) { Announce(window); });
            },
            [this, window](const QString&) { Announce(window); });
    });
    Call(u"PurpleConversationGetType"_s, {conv}, gather.Reply(0), gather.Failure());
    Call(u"PurpleConversationGetName"_s, {conv}, gather.Reply(1), gather.Failure());
    Call(u"PurpleConversationGetAccount"_s, {conv}, gather.Reply(2), gather.Failure());
}

void PurpleMessenger::LoadTitle(const std::shared_ptr<Window>& window) {
    Call(u"PurpleConversationGetTitle"_s, {window->HWND()},
         [window](const QVariantList& title) { window->Title = ContactKey(StringAt(title, 0)); });
}

void PurpleMessenger::Announce(const std::shared_ptr<Window>& window) {
    window->Known = true;
    if (!window->Open || window->Announced || !loaded_) return;
    // The own nick in a chat is the user, not another participant.
    if (window->Type != kConversationIm) {
        window->Participants.removeIf(
            [&window](const ContactInfo& c) { return c.Signin == window->OwnNick; });
    }
    window->Announced = true;
    if (MessengerEvents* events = Events()) events->OnIMWindowCreated(window);
    for (const WrittenLine& line : std::exchange(window->Pending, {}))
        OnWrote(window->HWND(), line.Who, line.Html, line.Flags);
    if (MessengerEvents* events = Events(); events && window->HWND() == switchedTo_)
        events->OnIMWindowActivated(window);
}

void PurpleMessenger::OnSignal(const QString& name, const QVariantList& args) {
    if (gone_) return;
    if (!loaded_ && name.startsWith(u"Account")) {
        // The session is being read: it is read again once this read is over.
        sessionStale_ = true;
        return;
    }
    if (name == u"WroteImMsg" || name == u"WroteChatMsg") {
        OnWrote(IntAt(args, 3), ContactKey(StringAt(args, 1)), StringAt(args, 2),
                static_cast<quint32>(IntAt(args, 4)));
    } else if (name == u"ConversationCreated") {
        Register(IntAt(args, 0));
    } else if (name == u"ConversationUpdated") {
        // The title changes when the peer's alias arrives, and the window's title with it.
        if (const auto window = windows_.value(IntAt(args, 0));
            window && IntAt(args, 1) == kUpdateTitle)
            LoadTitle(window);
    } else if (name == u"ConversationSwitched") {
        LookAfterSwitch();
        // The user turned to the conversation. One not announced yet is told of once it is.
        switchedTo_ = IntAt(args, 0);
        const auto window = windows_.value(switchedTo_);
        if (MessengerEvents* events = Events(); events && window && window->Announced)
            events->OnIMWindowActivated(window);
    } else if (name == u"DeletingConversation") {
        const auto window = windows_.take(IntAt(args, 0));
        if (!window) return;
        if (switchedTo_ == window->HWND()) switchedTo_ = 0;
        window->Open = false;
        desktop_->Forget(window->HWND());
        if (MessengerEvents* events = Events(); events && window->Announced)
            events->OnIMWindowDestroyed(window);
    } else if (name == u"ChatBuddyJoined" || name == u"ChatBuddyLeft") {
        const auto window = windows_.value(IntAt(args, 0));
        const QString nick = ContactKey(StringAt(args, 1));
        if (!window || !window->Announced || nick == window->OwnNick) return;
        const bool joined = name == u"ChatBuddyJoined";
        const auto found = std::find_if(window->Participants.begin(), window->Participants.end(),
                                        [&](const ContactInfo& c) { return c.Signin == nick; });
        if (joined == (found != window->Participants.end())) return;
        if (joined && window->Participants.size() >= kMaxListEntries) return;
        const ContactInfo contact = joined ? ContactInfo{nick, SingleLineName(nick)} : *found;
        if (joined)
            window->Participants << contact;
        else
            window->Participants.erase(found);
        const auto item = std::make_shared<ContactItem>(contact.Signin, contact.Friendly);
        if (MessengerEvents* events = Events()) {
            if (joined)
                events->OnIMWindowContactAdded(item, window);
            else
                events->OnIMWindowContactRemoved(item, window);
        }
    } else if (name == u"AccountConnecting") {
        if (account_.Handle != 0 && IntAt(args, 0) != account_.Handle) return;
        account_.Connecting = true;
        if (MessengerEvents* events = Events()) events->OnMyStatusChange(0, CurrentStatus());
    } else if (name == u"AccountSignedOn") {
        if (account_.Handle != 0 && IntAt(args, 0) != account_.Handle) return;
        LoadAccount(IntAt(args, 0), [this](const Account& account) {
            account_ = account;
            account_.Connected = true;
            account_.Connecting = false;
            LoadContacts();
            if (MessengerEvents* events = Events()) events->OnSignin(0);
            if (MessengerEvents* events = Events()) events->OnMyStatusChange(0, CurrentStatus());
        });
    } else if (name == u"AccountSignedOff") {
        if (IntAt(args, 0) != account_.Handle) return;
        account_.Connected = false;
        account_.Connecting = false;
        if (MessengerEvents* events = Events()) events->OnSignout();
    } else if (name == u"AccountConnectionError") {
        if (IntAt(args, 0) != account_.Handle || !account_.Connecting) return;
        account_.Connecting = false;
        if (MessengerEvents* events = Events()) events->OnSignin(kFailed);
    } else if (name == u"AccountStatusChanged") {
        if (IntAt(args, 0) != account_.Handle) return;
        LoadAccount(account_.Handle, [this](const Account& account) {
            account_.Primitive = account.Primitive;
            if (MessengerEvents* events = Events()) events->OnMyStatusChange(0, CurrentStatus());
        });
    } else if (name == u"AccountAliasChanged") {
        if (IntAt(args, 0) != account_.Handle) return;
        const QString previous = OwnDisplayName();
        LoadAccount(account_.Handle, [this, previous](const Account& account) {
            account_.Alias = account.Alias;
            if (MessengerEvents* events = Events()) events->OnMyFriendlyNameChange(0, previous);
        });
    } else if (name == u"BuddyTyping") {
        OnTypingSignal(args, true);
    } else if (name == u"BuddyTyped" || name == u"BuddyTypingStopped") {
        // A pause counts as stopped: the contact is not typing now.
        OnTypingSignal(args, false);
    } else if (name == u"Quitting") {
        OnClientGone();
    }
}

void PurpleMessenger::LookAfterSwitch() {
    // The conversation is now the one its window shows, and the window is titled with it: that
    // is when the window holding it can be learnt. The title reaches the display a moment after
    // the signal, so the display is looked at now and once more shortly after. Switches faster
    // than that are looked at together.
    if (switchLookPending_) return;
    switchLookPending_ = true;
    desktop_->Look();
    QTimer::singleShot(kSwitchSettleMs, [this, alive = alive_] {
        if (!*alive) return;
        switchLookPending_ = false;
        desktop_->Look();
    });
}

void PurpleMessenger::OnTypingSignal(const QVariantList& args, bool typing) {
    // The signal carries (account handle, contact name); arguments of other types come from
    // something else and are ignored.
    if (args.size() < 2) return;
    const QVariant& account = args.at(0);
    const QVariant& name = args.at(1);
    if (account.typeId() != QMetaType::Int || name.typeId() != QMetaType::QString) return;
    if (account_.Handle == 0 || account.toInt() != account_.Handle) return;
    SetTyping(BareName(name.toString()), typing);
}

void PurpleMessenger::SetTyping(const QString& signin, bool typing) {
    if (signin.isEmpty() || typing_.contains(signin) == typing) return;
    // Only so many contacts are followed typing at once.
    if (typing && typing_.size() >= kMaxListEntries) return;
    if (typing)
        typing_.insert(signin);
    else
        typing_.remove(signin);
    if (MessengerEvents* events = Events()) events->OnContactTyping(signin, typing);
}

void PurpleMessenger::OnWrote(qint32 conv, const QString& who, const QString& html, quint32 flags) {
    // System lines (joins, topics), errors and history replayed from the server are not
    // anybody's words.
    if (flags & (kMessageSystem | kMessageError | kMessageDelayed)) return;
    const auto window = windows_.value(conv);
    if (!window) {
        WaitForConversation(conv, {who, html, flags});
        return;
    }
    if (!window->Announced) {
        if (window->Pending.size() < kMaxWaitingLines)
            window->Pending << WrittenLine{who, html, flags};
        return;
    }
    const bool own = (flags & kMessageSend) != 0;
    window->History_.AppendHtmlMessage(own ? OwnDisplayName() : window->DisplayNameOf(who), html);
    if (MessengerEvents* events = Events()) events->OnHistoryChanged(window);
    // A line from the peer ends its typing, whether or not its client said it stopped.
    if (!own && window->Type == kConversationIm && window->AccountHandle == account_.Handle &&
        !window->Participants.isEmpty())
        SetTyping(window->Participants.first().Signin, false);
}

void PurpleMessenger::WaitForConversation(qint32 conv, WrittenLine line) {
    if (conv == 0) return;
    if (waitingLines_.size() >= kMaxWaitingLines) {
        SayOnce(saidLinesLeftOut_,
                u"The messenger client wrote to conversations it does not list; Parlovox leaves "
                u"those lines out."_s);
        return;
    }
    // The line is covered by the next answer that is asked for after it came.
    waitingLines_.push_back({conv, std::move(line), conversationAsks_ + 1});
    AskForConversations();
}

void PurpleMessenger::AskForConversations() {
    if (askingForConversations_ || waitingLines_.isEmpty()) return;
    askingForConversations_ = true;
    const quint64 ask = ++conversationAsks_;
    const auto answered = [this, ask](const QList<int>& listed) {
        askingForConversations_ = false;
        const QSet<int> open(listed.cbegin(), listed.cend());
        // The conversations the client lists are real; lines for others are dropped.
        QSet<qint32> confirmed;
        waitingLines_.removeIf([&](const WaitingLine& waiting) {
            if (waiting.Ask > ask) return false;
            if (open.contains(waiting.Conv)) {
                confirmed.insert(waiting.Conv);
                return false;
            }
            return true;
        });
        for (const qint32 conv : std::as_const(confirmed))
            Register(conv);
        // Registering takes a conversation's lines; those of one left out are dropped.
        waitingLines_.removeIf(
            [&](const WaitingLine& waiting) { return confirmed.contains(waiting.Conv); });
        AskForConversations();
    };
    Call(
        u"PurpleGetConversations"_s, {},
        [this, answered](const QVariantList& values) {
            answered(Entries(values, "conversations"));
        },
        [answered](const QString&) { answered({}); });
}

void PurpleMessenger::OnClientGone() {
    if (gone_) return;
    gone_ = true;
    for (const auto& window : std::as_const(windows_))
        window->Open = false;
    windows_.clear();
    if (MessengerEvents* events = Events()) events->OnAppShutdown();
}

qint32 PurpleMessenger::StatusFromPrimitive(qint32 primitive) {
    switch (primitive) {
        case 1:
            return StatusOffline;
        case 3:
            return StatusBusy;
        case 4:
            return StatusInvisible;
        case 5:
        case 6:
            return StatusAway;
        default:
            return StatusOnline;
    }
}

qint32 PurpleMessenger::CurrentStatus() const {
    if (account_.Connected) return StatusFromPrimitive(account_.Primitive);
    if (account_.Connecting) return StatusConnecting;
    return StatusOffline;
}

QString PurpleMessenger::OwnDisplayName() const {
    return SingleLineName(account_.Alias.isEmpty() ? account_.UserName : account_.Alias);
}

void PurpleMessenger::RequireClient() const {
    if (gone_) throw PlatformError("the messenger client has quit");
    if (!loaded_)
        throw PlatformError(firstStateDone_ ? "the messenger client did not answer"
                                            : "the messenger client has not answered yet");
}

void PurpleMessenger::Signin() {
    RequireClient();
    if (account_.Handle == 0) throw PlatformError("the messenger client has no account");
    const qint32 account = account_.Handle;
    Call(u"PurpleCoreGetUi"_s, {}, [this, account](const QVariantList& ui) {
        Call(u"PurpleAccountSetEnabled"_s, {account, StringAt(ui, 0), 1}, {},
             [this](const QString&) {
                 if (MessengerEvents* events = Events()) events->OnSignin(kFailed);
             });
    });
}

qint32 PurpleMessenger::MyStatus() const {
    RequireClient();
    return CurrentStatus();
}

QString PurpleMessenger::MySigninName() const {
    RequireClient();
    if (account_.Handle == 0) throw PlatformError("the messenger client has no account");
    return account_.UserName;
}

QString PurpleMessenger::MyFriendlyName() const {
    RequireClient();
    if (account_.Handle == 0) throw PlatformError("the messenger client has no account");
    return OwnDisplayName();
}

qint32 PurpleMessenger::UnreadEmailCount(qint32) const {
    throw PlatformError("libpurple keeps no count of unread mail");
}

std::shared_ptr<MessengerContacts> PurpleMessenger::MyContacts() const {
    RequireClient();
    QList<std::shared_ptr<MessengerContact>> items;
    for (const ContactInfo& contact : contacts_)
        items << std::make_shared<ContactItem>(contact.Signin, contact.Friendly);
    return std::make_shared<ContactCollection>(std::move(items));
}

}  // namespace parlovox::platform::purple
