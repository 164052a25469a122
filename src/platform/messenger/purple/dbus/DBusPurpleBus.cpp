#include "platform/messenger/purple/dbus/DBusPurpleBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>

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

/// Arrays of handles (ai) come as QDBusArgument; the adapter wants them as QList<int>.
QVariantList Plain(const QVariantList& values) {
    QVariantList out;
    out.reserve(values.size());
    for (const QVariant& value : values) {
        if (value.canConvert<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            if (argument.currentSignature() == u"ai"_s) {
                QList<int> handles;
                argument >> handles;
                out << QVariant::fromValue(handles);
                continue;
            }
        }
        out << value;
    }
    return out;
}

}  // namespace

DBusPurpleBus::DBusPurpleBus(const QDBusConnection& connection, int timeoutMs)
    : connection_(connection), timeoutMs_(timeoutMs) {
    for (const QString& name : kSignals)
        connection_.connect(kService, kPath, kInterface, name, this, SLOT(OnSignal(QDBusMessage)));
    auto* watcher = new QDBusServiceWatcher(kService, connection_,
                                            QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        if (vanishedHandler_) vanishedHandler_();
    });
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
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(message, timeoutMs_), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [onReply = std::move(onReply),
             onFailure = std::move(onFailure)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (finished->isError() || reply.type() != QDBusMessage::ReplyMessage) {
                    if (onFailure) onFailure(finished->error().message());
                    return;
                }
                if (onReply) onReply(Plain(reply.arguments()));
            });
}

void DBusPurpleBus::OnSignal(const QDBusMessage& message) {
    if (signalHandler_) signalHandler_(message.member(), Plain(message.arguments()));
}

}  // namespace parlovox::platform::purple
