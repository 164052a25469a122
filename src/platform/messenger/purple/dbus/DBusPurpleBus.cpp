#include "platform/messenger/purple/dbus/DBusPurpleBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>

#include <deque>
#include <optional>
#include <utility>

namespace parlovox::platform::purple {
namespace {

using namespace Qt::StringLiterals;

const QString kService = u"im.pidgin.purple.PurpleService"_s;
const QString kPath = u"/im/pidgin/purple/PurpleObject"_s;
const QString kInterface = u"im.pidgin.purple.PurpleInterface"_s;

/// The signals the adapter follows.
const QStringList kSignals{
    u"ConversationCreated"_s,
    u"DeletingConversation"_s,
    u"WroteImMsg"_s,
    u"WroteChatMsg"_s,
    u"ChatBuddyJoined"_s,
    u"ChatBuddyLeft"_s,
    u"AccountConnecting"_s,
    u"AccountSignedOn"_s,
    u"AccountSignedOff"_s,
    u"AccountStatusChanged"_s,
    u"AccountAliasChanged"_s,
    u"AccountConnectionError"_s,
    u"Quitting"_s,
    u"ConversationUpdated"_s,
    u"ConversationSwitched"_s,
    u"BuddyTyping"_s,
    u"BuddyTyped"_s,
    u"BuddyTypingStopped"_s,
};

/// The values as the adapter wants them: arrays of handles (ai, which come as QDBusArgument)
/// as QList<int> of at most kMaxHandles, texts of at most kMaxText characters (never cut inside
/// a surrogate pair). Also counts the characters of text, for the bound on what waits.
QVariantList Plain(const QVariantList& values, qsizetype& chars) {
    QVariantList out;
    out.reserve(values.size());
    for (const QVariant& value : values) {
        if (value.canConvert<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            if (argument.currentSignature() == u"ai"_s) {
                // Only the handles kept are read, however many the array holds.
                QList<int> handles;
                argument.beginArray();
                while (!argument.atEnd() && handles.size() < kMaxHandles) {
                    int handle = 0;
                    argument >> handle;
                    handles << handle;
                }
                argument.endArray();  // what is left unread is skipped
                out << QVariant::fromValue(handles);
                continue;
            }
        }
        if (value.typeId() == QMetaType::QString) {
            QString text = value.toString();
            if (text.size() > DBusPurpleBus::kMaxText) {
                qsizetype length = DBusPurpleBus::kMaxText;
                if (text.at(length - 1).isHighSurrogate()) --length;
                text.truncate(length);
            }
            chars += text.size();
            out << text;
            continue;
        }
        out << value;
    }
    return out;
}

}  // namespace

/// What came from the client, in the order it came, waiting for the event loop.
struct DBusPurpleBus::Inbox {
    struct Item {
        enum class Kind { Signal, Reply, Failure, Vanished };
        Kind What = Kind::Signal;
        QString Text;  // the signal's name, or the failure's message
        QVariantList Values;
        qsizetype Chars = 0;
        Reply OnReply;
        Failure OnFailure;
    };

    /// Called on the receiving thread. Signals past the bound are dropped; answers never are
    /// (only so many calls wait for theirs).
    void Put(Item item) {
        const QMutexLocker lock(&Mutex);
        if (item.What == Item::Kind::Signal &&
            (Signals >= kMaxWaitingSignals || Chars + item.Chars > kMaxWaitingChars)) {
            ++Dropped;
            return;
        }
        if (item.What == Item::Kind::Signal) ++Signals;
        Chars += item.Chars;
        Items.push_back(std::move(item));
        if (!WakeAsked && Owner) {
            WakeAsked = true;
            QMetaObject::invokeMethod(
                Owner, [owner = Owner] { owner->Deliver(); }, Qt::QueuedConnection);
        }
    }

    /// The next item, if any; when there is none, the next Put wakes the event loop again.
    std::optional<Item> Take() {
        const QMutexLocker lock(&Mutex);
        if (Items.empty()) {
            WakeAsked = false;
            return std::nullopt;
        }
        Item item = std::move(Items.front());
        Items.pop_front();
        if (item.What == Item::Kind::Signal) --Signals;
        Chars -= item.Chars;
        return item;
    }

    quint64 TakeDropped() {
        const QMutexLocker lock(&Mutex);
        return std::exchange(Dropped, 0);
    }

    QMutex Mutex;
    std::deque<Item> Items;
    qsizetype Signals = 0;
    qsizetype Chars = 0;
    quint64 Dropped = 0;
    bool WakeAsked = false;
    DBusPurpleBus* Owner = nullptr;
};

namespace {

/// Takes in the client's signals, answers and leaving, on the receiving thread.
class Receiver final : public QObject {
    Q_OBJECT
public:
    explicit Receiver(std::shared_ptr<DBusPurpleBus::Inbox> inbox) : inbox_(std::move(inbox)) {}

public Q_SLOTS:
    void OnSignal(const QDBusMessage& message) {
        DBusPurpleBus::Inbox::Item item;
        item.Text = message.member();
        item.Values = Plain(message.arguments(), item.Chars);
        inbox_->Put(std::move(item));
    }

private:
    std::shared_ptr<DBusPurpleBus::Inbox> inbox_;
};

}  // namespace

DBusPurpleBus::DBusPurpleBus(const QDBusConnection& connection, int timeoutMs)
    : connection_(connection),
      timeoutMs_(timeoutMs),
      inbox_(std::make_shared<Inbox>()),
      receiver_(std::make_unique<Receiver>(inbox_)) {
    inbox_->Owner = this;
    thread_.setObjectName(u"purple bus"_s);
    receiver_->moveToThread(&thread_);
    // Signals reach the receiver on its thread, as does the client's leaving: both then wait
    // in the inbox behind what came before them.
    for (const QString& name : kSignals)
        connection_.connect(kService, kPath, kInterface, name, receiver_.get(),
                            SLOT(OnSignal(QDBusMessage)));
    auto* watcher =
        new QDBusServiceWatcher(kService, connection_, QDBusServiceWatcher::WatchForUnregistration);
    watcher->moveToThread(&thread_);
    watcher->setParent(receiver_.get());
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, receiver_.get(), [inbox = inbox_] {
        Inbox::Item gone;
        gone.What = Inbox::Item::Kind::Vanished;
        inbox->Put(std::move(gone));
    });
    thread_.start();
}

DBusPurpleBus::~DBusPurpleBus() {
    for (const QString& name : kSignals)
        connection_.disconnect(kService, kPath, kInterface, name, receiver_.get(),
                               SLOT(OnSignal(QDBusMessage)));
    {
        const QMutexLocker lock(&inbox_->Mutex);
        inbox_->Owner = nullptr;
    }
    thread_.quit();
    thread_.wait();
    // The thread has ended: its objects (the receiver, the calls still waiting) go here.
    receiver_.reset();
}

bool DBusPurpleBus::ServiceIsRegistered(const QDBusConnection& connection) {
    const QDBusConnectionInterface* bus = connection.interface();
    return bus != nullptr && bus->isServiceRegistered(kService).value();
}

quint32 DBusPurpleBus::ServicePid(const QDBusConnection& connection) {
    const QDBusConnectionInterface* bus = connection.interface();
    if (bus == nullptr) return 0;
    const QDBusReply<uint> pid = bus->servicePid(kService);
    return pid.isValid() ? pid.value() : 0;
}

void DBusPurpleBus::Call(const QString& method, const QVariantList& args, Reply onReply,
                         Failure onFailure) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(args);
    // The call is made on the receiving thread, where its answer comes in behind the signals
    // that came before it.
    QObject* const receiver = receiver_.get();
    QMetaObject::invokeMethod(
        receiver,
        [receiver, inbox = inbox_, connection = connection_, message, timeout = timeoutMs_,
         onReply = std::move(onReply), onFailure = std::move(onFailure)]() mutable {
            auto* watcher =
                new QDBusPendingCallWatcher(connection.asyncCall(message, timeout), receiver);
            QObject::connect(
                watcher, &QDBusPendingCallWatcher::finished, watcher,
                [inbox, onReply = std::move(onReply),
                 onFailure = std::move(onFailure)](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    const QDBusMessage reply = finished->reply();
                    Inbox::Item item;
                    if (finished->isError() || reply.type() != QDBusMessage::ReplyMessage) {
                        item.What = Inbox::Item::Kind::Failure;
                        item.Text = finished->error().message();
                    } else {
                        item.What = Inbox::Item::Kind::Reply;
                        qsizetype chars = 0;
                        item.Values = Plain(reply.arguments(), chars);
                    }
                    item.OnReply = onReply;
                    item.OnFailure = onFailure;
                    inbox->Put(std::move(item));
                });
        },
        Qt::QueuedConnection);
}

void DBusPurpleBus::Deliver() {
    const QPointer<DBusPurpleBus> self(this);
    const std::shared_ptr<Inbox> inbox = inbox_;
    QElapsedTimer turn;
    turn.start();
    while (std::optional<Inbox::Item> item = inbox->Take()) {
        using Kind = Inbox::Item::Kind;
        switch (item->What) {
            case Kind::Signal:
                if (signalHandler_) signalHandler_(item->Text, item->Values);
                break;
            case Kind::Reply:
                if (item->OnReply) item->OnReply(item->Values);
                break;
            case Kind::Failure:
                if (item->OnFailure) item->OnFailure(item->Text);
                break;
            case Kind::Vanished:
                if (vanishedHandler_) vanishedHandler_();
                break;
        }
        // A handler may have ended the bus.
        if (!self) return;
        if (turn.hasExpired(kTurnMs)) {
            // The rest waits for the next turn: the event loop goes on first.
            QMetaObject::invokeMethod(this, &DBusPurpleBus::Deliver, Qt::QueuedConnection);
            break;
        }
    }
    if (const quint64 dropped = inbox->TakeDropped(); dropped > 0 && !saidDropped_) {
        saidDropped_ = true;
        qWarning(
            "The messenger client sent more than Parlovox could take in: %llu of its "
            "messages were left out.",
            static_cast<unsigned long long>(dropped));
    }
}

}  // namespace parlovox::platform::purple

#include "DBusPurpleBus.moc"
