#pragma once

#include "http/AnswerWait.h"
#include "http/SiteSetting.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <memory>

class QTcpSocket;

namespace parlovox::http {

/// The bytes of an HTTP/1.0 GET of path: the request line and two Accept lines, "*/*" and
/// acceptedType, then the blank line. No Host header: the web site answers without one. The
/// path is sent as it is, so the caller escapes what it puts into it.
[[nodiscard]] QByteArray GetRequest(QByteArrayView path, QByteArrayView acceptedType);

/// One exchange with the web site over a plain TCP connection: connects, sends the request
/// bytes once the connection stands, and reports what the socket's events mean for the answer.
/// HTTP/1.0 ends an answer by closing the connection, so the close is the end, not a failure.
///
/// Every report but Arrived is the last: after Closed, Failed or TimedOut, and after Stop() or
/// Abort(), nothing more is sent or reported.
class Exchange final : public QObject {
    Q_OBJECT

public:
    enum class WaitFor {
        /// The whole answer must come within the wait.
        WholeAnswer,
        /// Each arrival counts the wait afresh: a slow but steady answer goes on.
        EachArrival,
    };

    struct Setup {
        SiteAddress Site;
        /// Sent byte for byte once connected.
        QByteArray Request;
        /// The socket's object name.
        QString SocketName;
        /// The most the socket keeps for one arrival, so that a fast server cannot pile up
        /// more than this inside it between two reads.
        qint64 MaxArrival = 0;
        WaitFor Wait = WaitFor::WholeAnswer;
        AnswerWaitFactory MakeWait;
    };

    explicit Exchange(Setup setup, QObject* parent = nullptr);
    /// Drops the connection without a report.
    ~Exchange() override;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    /// Connects to the web site and starts the wait. Only the first call counts.
    void Start();
    /// Ends the exchange for its owner but leaves the connection until Abort(): the wait stops
    /// and nothing more is sent or reported. For an owner that shows a message before it lets
    /// go of the connection.
    void Stop();
    /// Ends the exchange and drops the connection at once.
    void Abort();
    /// Started and not yet ended.
    [[nodiscard]] bool Running() const {
        return m_state == State::Connecting || m_state == State::Receiving;
    }

Q_SIGNALS:
    /// Bytes of the answer in the order they came; never empty.
    void Arrived(const QByteArray& bytes);
    /// The web site closed the connection: the answer is complete. Bytes that came with the
    /// close are reported as an arrival first.
    void Closed();
    /// The connection could not be made or broke; description is the socket's.
    void Failed(const QString& description);
    /// The wait ran out.
    void TimedOut();

private:
    enum class State { Idle, Connecting, Receiving, Over };

    void SocketConnected();
    void SocketReadyRead();
    void SocketClosed();
    void SocketError(QAbstractSocket::SocketError error);
    void WaitRanOut();
    void Report(const QByteArray& arrival);

    const SiteAddress m_site;
    const QByteArray m_request;
    const WaitFor m_waitFor;
    State m_state = State::Idle;
    QTcpSocket* m_socket;  // a child of this object
    std::unique_ptr<AnswerWait> m_wait;
};

}  // namespace parlovox::http
