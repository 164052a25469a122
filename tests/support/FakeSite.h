#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>

#include "support/EventWaiter.h"

namespace parlovox::test {

/// The product web site on 127.0.0.1: records the request and answers when the test says so.
class FakeSite {
public:
    explicit FakeSite(std::function<void()> changed) : m_changed(std::move(changed)) {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        m_port = m_server.serverPort();
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { Accept(); });
    }

    QByteArray request;
    int connections = 0;
    bool peerClosed = false;

    [[nodiscard]] quint16 Port() const { return m_port; }
    [[nodiscard]] bool RequestComplete() const { return request.endsWith("\r\n\r\n"); }
    /// Leaves the port closed, so that connecting to it is refused.
    void StopListening() { m_server.close(); }
    void Send(const QByteArray& bytes) {
        ASSERT_NE(m_peer, nullptr);
        m_peer->write(bytes);
        m_peer->flush();
    }
    void Close() { m_peer->disconnectFromHost(); }

private:
    void Accept() {
        m_peer = m_server.nextPendingConnection();  // a child of the server
        ++connections;
        QObject::connect(m_peer, &QTcpSocket::readyRead, [this] {
            request += m_peer->readAll();
            m_changed();
        });
        QObject::connect(m_peer, &QTcpSocket::disconnected, [this] {
            peerClosed = true;
            m_changed();
        });
        m_changed();
    }

    std::function<void()> m_changed;
    QTcpServer m_server;
    quint16 m_port = 0;
    QTcpSocket* m_peer = nullptr;
};

/// Answers the request in pieces, each an arrival of its own: the next piece leaves only after
/// the client has read the one before (arrivals counts the client's reads).
inline void AnswerInPieces(FakeSite& site, EventWaiter& waiter, const int& arrivals,
                           const QList<QByteArray>& pieces) {
    ASSERT_TRUE(waiter.RunUntil([&site] { return site.RequestComplete(); }));
    for (const QByteArray& piece : pieces) {
        const int before = arrivals;
        site.Send(piece);
        if (&piece != &pieces.back()) {
            ASSERT_TRUE(waiter.RunUntil([&] { return arrivals > before; }));
        }
    }
}

}  // namespace parlovox::test
