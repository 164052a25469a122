#include "http/Exchange.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace parlovox::http {

QByteArray GetRequest(QByteArrayView path, QByteArrayView acceptedType) {
    QByteArray request = QByteArrayLiteral("GET ");
    request.append(path);
    request.append(" HTTP/1.0\r\nAccept: */*\r\nAccept: ");
    request.append(acceptedType);
    request.append("\r\n\r\n");
    return request;
}

Exchange::Exchange(Setup setup, QObject* parent)
    : QObject(parent),
      m_site(std::move(setup.Site)),
      m_request(std::move(setup.Request)),
      m_waitFor(setup.Wait),
      m_socket(new QTcpSocket(this)),
      m_wait(setup.MakeWait([this] { WaitRanOut(); })) {
    m_socket->setObjectName(setup.SocketName);
    m_socket->setProxy(QNetworkProxy::NoProxy);  // straight to the web site
    m_socket->setReadBufferSize(setup.MaxArrival);
    connect(m_socket, &QTcpSocket::connected, this, &Exchange::SocketConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &Exchange::SocketReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &Exchange::SocketClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &Exchange::SocketError);
}

Exchange::~Exchange() {
    // Dropping the connection emits the socket's end signals; nothing may answer them now.
    m_socket->disconnect(this);
    Abort();
}

void Exchange::Start() {
    if (m_state != State::Idle) return;
    m_state = State::Connecting;
    m_wait->Restart();
    m_socket->connectToHost(m_site.Host, m_site.Port);
}

void Exchange::Stop() {
    m_state = State::Over;
    m_wait->Stop();
}

void Exchange::Abort() {
    Stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState) m_socket->abort();
}

void Exchange::SocketConnected() {
    if (m_state != State::Connecting) return;
    m_state = State::Receiving;
    m_socket->write(m_request);
}

void Exchange::SocketReadyRead() {
    if (m_state != State::Receiving) return;
    // The socket holds at most MaxArrival bytes between two reads.
    Report(m_socket->readAll());
}

void Exchange::Report(const QByteArray& arrival) {
    if (arrival.isEmpty()) return;
    if (m_waitFor == WaitFor::EachArrival) m_wait->Restart();
    Q_EMIT Arrived(arrival);
}

void Exchange::SocketClosed() {
    if (!Running()) return;
    // Data that came in with the close is the last arrival.
    if (m_state == State::Receiving) Report(m_socket->readAll());
    if (!Running()) return;  // the owner ended it on that arrival
    Stop();
    Q_EMIT Closed();
}

void Exchange::SocketError(QAbstractSocket::SocketError error) {
    // The peer closing is how every HTTP/1.0 answer ends, not a failure.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        SocketClosed();
        return;
    }
    if (!Running()) return;
    Stop();
    Q_EMIT Failed(m_socket->errorString());
}

void Exchange::WaitRanOut() {
    m_wait->Stop();
    if (!Running()) return;
    Stop();
    Q_EMIT TimedOut();
}

}  // namespace parlovox::http
