#include "updater/UpdaterController.h"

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
    : QObject(parent),
      m_view(view),
      m_setup(std::move(setup)),
      m_exchange(
          new http::Exchange({.Site = m_setup.Site,
                              .Request = http::GetRequest("/parlovox/updatez.html", "text/html"),
                              .SocketName = QStringLiteral("UpSock"),
                              .MaxArrival = MaxArrival,
                              .Wait = http::Exchange::WaitFor::WholeAnswer,
                              .MakeWait = http::TimerWait(m_setup.AnswerWait)},
                             this)) {
    connect(m_exchange, &http::Exchange::Arrived, this, &UpdaterController::UpSockDataArrival);
    connect(m_exchange, &http::Exchange::Closed, this, &UpdaterController::UpSockClose);
    connect(m_exchange, &http::Exchange::Failed, this, &UpdaterController::UpSockError);
    connect(m_exchange, &http::Exchange::TimedOut, this, &UpdaterController::AnswerWaitOver);
}

void UpdaterController::Load() {
    m_phase = Phase::Checking;
    m_exchange->Start();
}

void UpdaterController::UpSockDataArrival(const QByteArray& arrival) {
    if (!Checking()) return;
    switch (m_reader.Examine(arrival)) {
        case VersionReader::Outcome::Waiting:
            return;
        case VersionReader::Outcome::TooLong:
            EndWithError(NoVersion);
            return;
        case VersionReader::Outcome::Found:
            break;
    }
    m_phase = Phase::Offering;
    m_exchange->Abort();
    // The page is plain text in the system code page; one byte is one character.
    CompareVersions(QString::fromLatin1(m_reader.Version()));
}

void UpdaterController::UpSockClose() {
    if (!Checking()) return;
    // The web site is done and gave no version (an error page, for example): nothing more
    // will come, so there is no point in waiting out the rest of the time.
    EndWithError(NoVersion);
}

void UpdaterController::UpSockError(const QString& description) {
    if (!Checking()) return;
    EndWithError(description);
}

void UpdaterController::AnswerWaitOver() {
    if (!Checking()) return;
    EndWithError(QStringLiteral("The update server did not answer in time."));
}

void UpdaterController::EndWithError(const QString& reason) {
    // Ending from here on: events that arrive while the box is open change nothing.
    m_phase = Phase::Ending;
    m_exchange->Stop();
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
    m_exchange->Abort();
    m_view.EndProgram();
}

}  // namespace parlovox::updater
