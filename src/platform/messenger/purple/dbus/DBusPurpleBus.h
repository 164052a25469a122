#pragma once

#include "platform/messenger/purple/PurpleBus.h"

#include <QDBusConnection>
#include <QObject>
#include <QThread>

#include <memory>

namespace parlovox::platform::purple {

/// PurpleBus on a D-Bus connection (the session bus): asynchronous calls with a timeout, and
/// the signals of the client that owns the service name only, since a second libpurple
/// client on the same bus broadcasts its signals too.
///
/// A client may send far more than anybody could read. What it sends is taken in on a thread of
/// its own, in the order it came: arrays of handles are cut at kMaxHandles and texts at
/// kMaxText there, and signals beyond kMaxWaitingSignals (or kMaxWaitingChars characters of
/// text) waiting to be handled are dropped, which is said once on the console. The event loop
/// hands what came to the handlers for kTurnMs at a time, so that a flood never holds it up.
class DBusPurpleBus final : public QObject, public PurpleBus {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 1000;
    static constexpr qsizetype kMaxText = 200'000;
    static constexpr qsizetype kMaxWaitingSignals = 5000;
    static constexpr qsizetype kMaxWaitingChars = 4'000'000;
    static constexpr int kTurnMs = 10;

    explicit DBusPurpleBus(const QDBusConnection& connection, int timeoutMs = kDefaultTimeoutMs);
    ~DBusPurpleBus() override;
    DBusPurpleBus(const DBusPurpleBus&) = delete;
    DBusPurpleBus& operator=(const DBusPurpleBus&) = delete;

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

    struct Inbox;

private:
    /// Hands what came to the handlers, for a turn of the event loop.
    void Deliver();

    QDBusConnection connection_;
    int timeoutMs_;
    SignalHandler signalHandler_;
    std::function<void()> vanishedHandler_;
    std::shared_ptr<Inbox> inbox_;
    QThread thread_;
    /// Lives on thread_, where it takes in what the client sends.
    std::unique_ptr<QObject> receiver_;
    bool saidDropped_ = false;
};

}  // namespace parlovox::platform::purple
