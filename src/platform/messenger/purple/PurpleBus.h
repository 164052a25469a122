#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

namespace parlovox::platform::purple {

/// The most handles of one array a bus delivers: a longer array is cut to this many, so that a
/// client cannot make the program read millions (one more than the adapter uses, so that it can
/// tell a list that was cut).
inline constexpr qsizetype kMaxHandles = 2001;

/// The way to a libpurple client's automation interface: method calls answered later, and
/// the client's signals. Answers and signals are delivered from the event loop, never from
/// inside Call, in the order the client sent them. Arrays of handles arrive as QList<int>, cut
/// at kMaxHandles.
class PurpleBus {
public:
    using Reply = std::function<void(const QVariantList& values)>;
    using Failure = std::function<void(const QString& message)>;
    using SignalHandler = std::function<void(const QString& name, const QVariantList& args)>;

    virtual ~PurpleBus() = default;

    /// Calls a method of the client. Exactly one of the two callbacks runs, later: the reply,
    /// or the failure (no client, an invalid handle, no answer in time).
    virtual void Call(const QString& method, const QVariantList& args, Reply onReply,
                      Failure onFailure) = 0;
    /// Where the client's signals go.
    virtual void SetSignalHandler(SignalHandler handler) = 0;
    /// Called when the client leaves the bus (it quit or crashed).
    virtual void SetVanishedHandler(std::function<void()> handler) = 0;
};

}  // namespace parlovox::platform::purple
