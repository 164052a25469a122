// A libpurple client on a session bus that turns hostile when told to: what a test attacks
// Parlovox with. It answers the calls Parlovox makes about one account, one buddy (bob) and one
// conversation with him, and on commands read from its standard input it lists far more than any
// client has, writes texts far longer than anyone writes, floods the conversation, and writes to
// conversations it never had. It prints "ready" once it is on the bus and "done <command>" when
// an attack has been sent.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

const QString kService = u"im.pidgin.purple.PurpleService"_s;
const QString kPath = u"/im/pidgin/purple/PurpleObject"_s;
const QString kInterface = u"im.pidgin.purple.PurpleInterface"_s;
constexpr int kAccount = 94;
constexpr int kBob = 7;
constexpr int kLongAliasBuddy = 8;
constexpr int kConversation = 500;
/// Where the handles of a list's extra entries start.
constexpr int kExtraHandles = 1'000'000;

class HostileClient final : public QDBusVirtualObject {
public:
    explicit HostileClient(QDBusConnection bus) : bus_(std::move(bus)) {
        conversations_.insert(kConversation, u"bob@x"_s);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != kInterface) return false;
        const std::optional<QVariantList> answer = Answer(message.member(), message.arguments());
        connection.send(answer ? message.createReply(*answer)
                               : message.createErrorReply(u"im.pidgin.purple.InvalidHandle"_s,
                                                          u"no such object"_s));
        return true;
    }

    void Run(const QString& command) {
        const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) return;
        const QString what = words.first();
        const qint64 count = words.value(1).toLongLong();
        if (what == u"lists") {
            // Every list is this long from now on; the account signs on again, so its buddies
            // are read again, and a line to a conversation not known makes the list of
            // conversations read.
            extra_ = count;
            Emit(u"AccountSignedOn"_s, {kAccount});
            Write(kExtraHandles + 5, u"x@x"_s, u"hello"_s);
            Done(what);
        } else if (what == u"long") {
            // A line of 400,000 characters, one of ten million, and names of ten million.
            Write(kConversation, u"bob@x"_s, u"long words "_s.repeated(40'000));
            Write(kConversation, u"bob@x"_s, u"x"_s.repeated(10'000'000));
            ownAlias_ = u"Me "_s.repeated(3'400'000);
            Emit(u"AccountAliasChanged"_s, {kAccount, u"Me"_s});
            conversations_.insert(kConversation + 10, u"long@x"_s);
            Emit(u"ConversationCreated"_s, {kConversation + 10});
            Write(kConversation + 10, u"long@x"_s, u"hello from a long name"_s);
            Done(what);
        } else if (what == u"flood") {
            // `count` lines a second for two seconds.
            Paced(
                count * 2, count / 100,
                [this](qint64 i) {
                    Write(kConversation, u"bob@x"_s, u"flood line %1 :-)"_s.arg(i));
                },
                what);
        } else if (what == u"madeup") {
            // Lines to `count` conversations the client never had, a thousand every 10 ms.
            Paced(
                count, 1000,
                [this](qint64 i) { Write(int(2 * kExtraHandles + i), u"x@x"_s, u"made up"_s); },
                what);
        }
    }

private:
    std::optional<QVariantList> Answer(const QString& m, const QVariantList& a) {
        const int h = a.isEmpty() ? 0 : a.first().toInt();
        const auto list = [this](QList<int> handles) {
            for (qint64 i = 0; i < extra_; ++i)
                handles << int(kExtraHandles + i);
            return QVariantList{QVariant::fromValue(handles)};
        };
        if (m == u"PurpleAccountsGetAll") return list({kAccount});
        if (m == u"PurpleCoreGetUi") return QVariantList{u"gtk-gaim"_s};
        if (m == u"PurpleAccountGetUsername")
            return QVariantList{h == kAccount ? u"me@x"_s : u"other%1@x"_s.arg(h)};
        if (m == u"PurpleAccountGetAlias")
            return QVariantList{h == kAccount ? ownAlias_ : u"Other"_s};
        if (m == u"PurpleAccountIsConnected") return QVariantList{h == kAccount ? 1 : 0};
        if (m == u"PurpleAccountIsConnecting") return QVariantList{0};
        if (m == u"PurpleAccountGetActiveStatus") return QVariantList{h + 1};
        if (m == u"PurpleStatusGetType") return QVariantList{h + 1};
        if (m == u"PurpleStatusTypeGetPrimitive") return QVariantList{2};
        if (m == u"PurpleBlistGetBuddies") return list({kBob});
        if (m == u"PurpleBuddyGetAccount") return QVariantList{kAccount};
        if (m == u"PurpleBuddyGetName") {
            if (h == kBob) return QVariantList{u"bob@x"_s};
            if (h == kLongAliasBuddy) return QVariantList{u"long@x"_s};
            return QVariantList{u"b%1@x"_s.arg(h)};
        }
        if (m == u"PurpleBuddyGetAlias") {
            if (h == kBob) return QVariantList{u"Bob"_s};
            if (h == kLongAliasBuddy) return QVariantList{u"Long "_s.repeated(2'000'000)};
            return QVariantList{u"Buddy %1"_s.arg(h)};
        }
        if (m == u"PurpleFindBuddy") {
            const QString name = a.value(1).toString();
            return QVariantList{name == u"bob@x" ? kBob : name == u"long@x" ? kLongAliasBuddy : 0};
        }
        if (m == u"PurpleGetConversations") return list(conversations_.keys());
        // Whatever conversation it is asked about is an IM.
        if (m == u"PurpleConversationGetType") return QVariantList{1};
        if (m == u"PurpleConversationGetName" || m == u"PurpleConversationGetTitle")
            return QVariantList{conversations_.value(h, u"c%1@x"_s.arg(h))};
        if (m == u"PurpleConversationGetAccount") return QVariantList{kAccount};
        if (m == u"PurpleConvIm") return QVariantList{h + 1};
        if (m == u"PurpleConvImSend") return QVariantList{};
        return std::nullopt;
    }

    void Emit(const QString& name, const QVariantList& args) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, name);
        signal.setArguments(args);
        bus_.send(signal);
    }
    void Write(int conversation, const QString& who, const QString& text) {
        Emit(u"WroteImMsg"_s, {kAccount, who, text, conversation, 2U});
    }
    /// Sends `total` items, `perTick` of them every 10 ms.
    void Paced(qint64 total, qint64 perTick, std::function<void(qint64)> send, QString what) {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(10);
        auto sent = std::make_shared<qint64>(0);
        QObject::connect(timer, &QTimer::timeout, timer, [=, this] {
            for (qint64 i = 0; i < std::max<qint64>(perTick, 1) && *sent < total; ++i)
                send((*sent)++);
            if (*sent < total) return;
            timer->deleteLater();
            Done(what);
        });
        timer->start();
    }
    static void Done(const QString& what) {
        std::printf("done %s\n", qUtf8Printable(what));
        std::fflush(stdout);
    }

    QDBusConnection bus_;
    QHash<int, QString> conversations_;
    QString ownAlias_ = u"Me"_s;
    qint64 extra_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    HostileClient client(bus);
    if (!bus.registerVirtualObject(kPath, &client) || !bus.registerService(kService)) {
        std::fprintf(stderr, "cannot take %s on the session bus\n", qUtf8Printable(kService));
        return 1;
    }
    // Commands come a line at a time; the end of the input ends the client.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        const QString line = in.readLine();
        if (line.isNull()) {
            QCoreApplication::quit();
            return;
        }
        client.Run(line);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
