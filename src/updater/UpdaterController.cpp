#include "updater/UpdaterController.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace parlovox::updater {
namespace {

const QString Title = QStringLiteral("Parlovox Updater");
const QString ErrorIntro = QStringLiteral("Error Checking for updates!\r\n");

const QString NoVersion = QStringLiteral("The update server's answer held no version number.");

/// The socket keeps no more than the version reader does.
constexpr qint64 MaxArrival = VersionReader::MaxBody;

}  // namespace

QUrl DownloadAddress(const QString& commandLine) {
    const QUrl url(commandLine, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        return {};
    }
    return url;
}

UpdaterController::UpdaterController(UpdaterView& view, UpdaterSetup setup, QObject* parent)
    : QObject(parent), m_view(view), m_setup(std::move(setup)), m_upSock(new QTcpSocket(this)) {
    m_upSock->setObjectName(QStringLiteral("UpSock"));
    m_upSock->setProxy(QNetworkProxy::NoProxy);  // straight to the web site, as Parlovox does
    m_upSock->setReadBufferSize(MaxArrival);
    connect(m_upSock, &QTcpSocket::connected, this, &UpdaterController::UpSockConnect);
    connect(m_upSock, &QTcpSocket::readyRead, this, &UpdaterController::UpSockDataArrival);
    connect(m_upSock, &QTcpSocket::disconnected, this, &UpdaterController::UpSockClose);
    connect(m_upSock, &QTcpSocket::errorOccurred, this, &UpdaterController::UpSockError);

    m_answerWait.setSingleShot(true);
    m_answerWait.setInterval(m_setup.AnswerWait);
    connect(&m_answerWait, &QTimer::timeout, this, &UpdaterController::AnswerWaitOver);
}

void UpdaterController::Load() {
    m_phase = Phase::Connecting;
    m_answerWait.start();
    m_upSock->connectToHost(m_setup.Site.Host, m_setup.Site.Port);
}

void UpdaterController::UpSockConnect() {
    if (!Checking()) return;
    m_phase = Phase::Waiting;
    // No Host header: the web site's server answers this page without one.
    m_upSock->write(
        "GET /parlovox/updatez.html HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n");
}

void UpdaterController::UpSockDataArrival() {
    if (!Checking()) return;
    Examine(m_upSock->readAll());
}

bool UpdaterController::Examine(const QByteArray& arrival) {
    switch (m_reader.Examine(arrival)) {
        case VersionReader::Outcome::Waiting:
            return false;
        case VersionReader::Outcome::TooLong:
            EndWithError(NoVersion);
            return true;
        case VersionReader::Outcome::Found:
            break;
    }
    m_answerWait.stop();
    m_phase = Phase::Offering;
    m_upSock->abort();
    // The page is plain text in the system code page; one byte is one character.
    CompareVersions(QString::fromLatin1(m_reader.Version()));
    return true;
}

void UpdaterController::UpSockClose() {
    if (!Checking()) return;
    // Data that came in with the close is the last arrival.
    if (m_upSock->bytesAvailable() > 0 && Examine(m_upSock->readAll())) return;
    // The web site is done and gave no version (an error page, for example): nothing more
    // will come, so there is no point in waiting out the rest of the time.
    EndWithError(NoVersion);
}

void UpdaterController::UpSockError(QAbstractSocket::SocketError error) {
    if (!Checking()) return;
    // The peer closing is how every HTTP/1.0 answer ends, not a failure.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        UpSockClose();
        return;
    }
    EndWithError(m_upSock->errorString());
}

void UpdaterController::AnswerWaitOver() {
    if (!Checking()) return;
    EndWithError(QStringLiteral("The update server did not answer in time."));
}

void UpdaterController::EndWithError(const QString& reason) {
    // Ending from here on: events that arrive while the box is open change nothing.
    m_phase = Phase::Ending;
    m_answerWait.stop();
    if (StartedByHand()) m_view.MsgBox(Title, ErrorIntro + reason, MsgIcon::Critical);
    EndProgram();
}

void UpdaterController::CompareVersions(const QString& published) {
    if (published == m_setup.OwnVersion) {
        m_phase = Phase::Ending;
        if (StartedByHand()) {
            m_view.MsgBox(QStringLiteral("Up to Date!"),
                          QStringLiteral("Your version is up to date!"), MsgIcon::Information);
        }
        EndProgram();
        return;
    }
    // Any other version counts as not up to date, an older one included.
    if (StartedByHand()) {
        m_view.SetCaption(Control::VerLbl,
                          QStringLiteral("Version ") + published + QStringLiteral(" is available"));
        m_view.SetVisible(Control::VerLbl, true);
    } else {
        // The server's text must not add a mnemonic of its own.
        QString shown = published;
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        m_view.SetCaption(Control::DnldButt, QStringLiteral("&Download v") + shown);
        m_view.SetVisible(Control::DnldButt, true);
    }
    m_view.ShowWindow();
}

void UpdaterController::DnldButtClick() {
    if (m_phase != Phase::Offering) return;
    const QUrl address = DownloadAddress(m_setup.CommandLine);
    if (address.isValid()) m_view.Open(address);
}

void UpdaterController::CloseButtClick() {
    if (m_phase == Phase::Offering) EndProgram();
}

void UpdaterController::EndProgram() {
    m_phase = Phase::Ending;
    m_answerWait.stop();
    m_upSock->abort();
    m_view.EndProgram();
}

}  // namespace parlovox::updater
