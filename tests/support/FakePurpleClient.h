#pragma once

// A libpurple client in memory behind PurpleBus: it answers the adapter's calls from its own
// state and sends signals the test asks for, each later from the event loop as the real bus
// does. Settle() runs the event loop until nothing is left to deliver.

#include "platform/messenger/purple/PurpleBus.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace parlovox::testing {

using namespace Qt::StringLiterals;

class FakePurpleClient final : public platform::purple::PurpleBus {
public:
    struct Buddy {
        QString Name;
        QString Alias;
    };
    struct Conversation {
        int Type = 1;  // 1 IM, 2 chat
        QString Name;  // the peer (IM) or the room (chat)
        QStringList Nicks;
        QString OwnNick = u"me"_s;
        QString Title;  // the name when empty
    };
    struct Sent {
        int Conversation;
        QString Html;
    };

    static constexpr int kAccount = 94;

    QString UserName = u"me@x"_s;
    QString Alias = u"Me"_s;
    bool Connected = true;
    bool Connecting = false;
    int Primitive = 2;
    QMap<int, Buddy> Buddies;
    QMap<int, Conversation> Conversations;
    /// Every call fails, as with a client that does not answer.
    bool Dead = false;
    /// Answers wait while this is set, as with a client slow to answer (Release lets them go).
    bool Holding = false;
    QList<Sent> SentMessages;
    QStringList Calls;
    QList<QVariantList> EnableCalls;
    /// The most calls that waited for their answers at once.
    int MostInFlight = 0;

    void Call(const QString& method, const QVariantList& args, Reply onReply,
              Failure onFailure) override {
        Calls << method;
        MostInFlight = std::max(MostInFlight, ++*inFlight_);
        std::optional<QVariantList> answer = Dead ? std::nullopt : Answer(method, args);
        std::function<void()> deliver = [answer, inFlight = inFlight_, onReply = std::move(onReply),
                                         onFailure = std::move(onFailure)] {
            --*inFlight;
            if (answer) {
                if (onReply) onReply(*answer);
            } else if (onFailure) {
                onFailure(u"no such object"_s);
            }
        };
        if (Holding)
            held_.push_back(std::move(deliver));
        else
            Post(std::move(deliver));
    }
    /// Delivers the answers held back, in order, and answers at once from then on.
    void Release() {
        Holding = false;
        for (auto& deliver : std::exchange(held_, {}))
            Post(std::move(deliver));
    }
    void SetSignalHandler(SignalHandler handler) override { signals_ = std::move(handler); }
    void SetVanishedHandler(std::function<void()> handler) override {
        vanished_ = std::move(handler);
    }

    /// Sends a signal of the client.
    void Emit(const QString& name, const QVariantList& args) {
        Post([this, name, args] {
            if (signals_) signals_(name, args);
        });
    }
    /// The client leaves the bus.
    void Vanish() {
        Post([this] {
            if (vanished_) vanished_();
        });
    }
    /// Runs the event loop until every answer and signal has been delivered.
    void Settle() {
        for (int round = 0; round < 100000 && *pending_ > 0; ++round)
            QCoreApplication::processEvents();
    }

    /// Opens a conversation and sends ConversationCreated for it; returns its handle.
    int Open(const Conversation& conversation) {
        const int handle = next_;
        next_ += 10;
        Conversations.insert(handle, conversation);
        Emit(u"ConversationCreated"_s, {handle});
        return handle;
    }
    void Close(int conversation) {
        Conversations.remove(conversation);
        Emit(u"DeletingConversation"_s, {conversation});
    }
    /// A line written in a conversation, as WroteImMsg or WroteChatMsg.
    void Write(int conversation, const QString& who, const QString& html, int flags) {
        const bool im = Conversations.value(conversation).Type == 1;
        Emit(im ? u"WroteImMsg"_s : u"WroteChatMsg"_s, {kAccount, who, html, conversation, flags});
    }

private:
    void Post(std::function<void()> job) {
        ++*pending_;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [pending = pending_, job = std::move(job)] {
                --*pending;
                job();
            },
            Qt::QueuedConnection);
    }

    std::optional<QVariantList> Answer(const QString& m, const QVariantList& a) {
        const int h = a.isEmpty() ? 0 : a.first().toInt();
        const auto handles = [](const QList<int>& list) {
            return QVariantList{QVariant::fromValue(list)};
        };
        if (m == u"PurpleAccountsGetAll") return handles({kAccount});
        if (m == u"PurpleCoreGetUi") return QVariantList{u"gnt-purple"_s};
        if (m == u"PurpleBlistGetBuddies") return handles(Buddies.keys());
        if (m == u"PurpleGetConversations") return handles(Conversations.keys());
        if (m.startsWith(u"PurpleAccount")) {
            if (h != kAccount) return std::nullopt;
            if (m == u"PurpleAccountGetUsername") return QVariantList{UserName};
            if (m == u"PurpleAccountGetAlias") return QVariantList{Alias};
            if (m == u"PurpleAccountIsConnected") return QVariantList{Connected ? 1 : 0};
            if (m == u"PurpleAccountIsConnecting") return QVariantList{Connecting ? 1 : 0};
            if (m == u"PurpleAccountGetActiveStatus") return QVariantList{500};
            if (m == u"PurpleAccountSetEnabled") {
                EnableCalls << a;
                return QVariantList{};
            }
            return std::nullopt;
        }
        if (m == u"PurpleStatusGetType") return QVariantList{h + 1};
        if (m == u"PurpleStatusTypeGetPrimitive") return QVariantList{Primitive};
        if (m.startsWith(u"PurpleBuddy")) {
            if (!Buddies.contains(h)) return std::nullopt;
            if (m == u"PurpleBuddyGetAccount") return QVariantList{kAccount};
            if (m == u"PurpleBuddyGetName") return QVariantList{Buddies[h].Name};
            if (m == u"PurpleBuddyGetAlias") return QVariantList{Buddies[h].Alias};
            return std::nullopt;
        }
        if (m == u"PurpleFindBuddy") {
            for (auto it = Buddies.begin(); it != Buddies.end(); ++it)
                if (it->Name == a.value(1).toString()) return QVariantList{it.key()};
            return QVariantList{0};
        }
        // Sub-objects of a conversation: its handle + 1 (IM) or + 2 (chat).
        if (m == u"PurpleConvIm" || m == u"PurpleConvChat") {
            if (!Conversations.contains(h)) return std::nullopt;
            return QVariantList{h + (m == u"PurpleConvIm" ? 1 : 2)};
        }
        if (m == u"PurpleConvImSend" || m == u"PurpleConvChatSend") {
            const int conv = h - (m == u"PurpleConvImSend" ? 1 : 2);
            if (!Conversations.contains(conv)) return std::nullopt;
            SentMessages << Sent{conv, a.value(1).toString()};
            return QVariantList{};
        }
        if (m == u"PurpleConvChatGetNick" && Conversations.contains(h - 2))
            return QVariantList{Conversations[h - 2].OwnNick};
        if (m == u"PurpleConvChatGetUsers" && Conversations.contains(h - 2)) {
            // Chat-buddy handles: conversation * 1000 + index; the own nick is listed too.
            const Conversation& c = Conversations[h - 2];
            QList<int> users;
            for (int i = 0; i <= c.Nicks.size(); ++i)
                users << (h - 2) * 1000 + i;
            return handles(users);
        }
        if (m == u"PurpleConvChatCbGetName") {
            const Conversation c = Conversations.value(h / 1000);
            const int i = h % 1000;
            return QVariantList{i < c.Nicks.size() ? c.Nicks[i] : c.OwnNick};
        }
        if (m.startsWith(u"PurpleConversationGet")) {
            if (!Conversations.contains(h)) return std::nullopt;
            if (m == u"PurpleConversationGetType") return QVariantList{Conversations[h].Type};
            if (m == u"PurpleConversationGetName") return QVariantList{Conversations[h].Name};
            if (m == u"PurpleConversationGetTitle")
                return QVariantList{Conversations[h].Title.isEmpty() ? Conversations[h].Name
                                                                     : Conversations[h].Title};
            if (m == u"PurpleConversationGetAccount") return QVariantList{kAccount};
        }
        return std::nullopt;
    }

    SignalHandler signals_;
    std::vector<std::function<void()>> held_;
    std::function<void()> vanished_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
    std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
    int next_ = 500;
};

}  // namespace parlovox::testing
