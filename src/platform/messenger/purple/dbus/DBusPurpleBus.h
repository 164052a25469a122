#pragma once

#include "platform/messenger/purple/PurpleBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

namespace parlovox::platform::purple {

/// PurpleBus on a D-Bus connection (the session bus): asynchronous calls with a timeout, and
/// the signals of the client that owns the service name only, since a second libpurple
/// client on the same bus broadcasts its signals too.
class DBusPurpleBus final : public QObject, public PurpleBus {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 1000;

    explicit DBusPurpleBus(const QDBusConnection& connection, int timeoutMs = kDefaultTimeoutMs);

    /// Whether a libpurple client owns its service name on the connection now.
    [[nodiscard]] static bool ServiceIsRegistered(const QDBusConnection& connection);
    /// The process id of the client that owns the service name, or 0.
    [[nodiscard]] static quint32 ServicePid(const QDBusConnection& connection);

    void Call(const QString& method, const QVariantList& args, Reply onReply,
              Failure onFailure) override;
    void SetSignalHandler(SignalHandler handler) override { signalHandler_ = std::move(handler); }
    void SetVanishedHandler(std::function<void()> handler) override {
        vanishedHandler_ = std::move(handler);
    }

private Q_SLOTS:
    void OnSignal(const QDBusMessage& message);

private:
    QDBusConnection connection_;
    int timeoutMs_;
    SignalHandler signalHandler_;
    std::function<void()> vanishedHandler_;
};

}  // namespace parlovox::platform::purple
