#include "ui/windows/ImgDownController.h"

#include "app/Folders.h"
#include "app/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace parlovox::ui {
namespace {

using app::CrLf;

const QByteArray HeaderSeparator = QByteArrayLiteral("\r\n\r\n");
/// Looked for in the lower-cased header.
const QByteArray StatusOk = QByteArrayLiteral("200 ok\r\n");
const QByteArray ContentLengthField = QByteArrayLiteral("\r\ncontent-length:");

const QString Downloading = QStringLiteral("Downloading...");

/// The moving bar's block: a fifth of the strip, moving this many pixels a step.
constexpr int ActivityBlockShare = 5;
constexpr int ActivityStepPixels = 5;

/// The most the socket keeps for one arrival, so that a fast server cannot pile up more than
/// this inside it between two checks of the limit.
constexpr qint64 ReadChunk = 64 * 1024;

/// The number a header value starts with: leading spaces and tabs skipped, then digits with an
/// optional decimal part; reading stops at the first character that is not part of it. 0 when
/// there is no number.
double LeadingNumber(const QByteArray& text, qsizetype from) {
    qsizetype at = from;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    const qsizetype start = at;
    const auto isDigit = [&text](qsizetype i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    while (isDigit(at)) {
        ++at;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (isDigit(at)) {
            ++at;
        }
    }
    bool ok = false;
    const double value = text.mid(start, at - start).toDouble(&ok);
    return ok ? value : 0;
}

/// Where the picture of an accepted name is saved: directly inside the folder, or nothing.
QString SavePathFor(const QString& folder, const QString& name) {
    if (folder.isEmpty() || !app::IsPlainFileName(name)) return {};
    const QDir dir(folder);
    const QString path = QDir::cleanPath(dir.absoluteFilePath(name + QStringLiteral(".gif")));
    if (QFileInfo(path).path() != QDir::cleanPath(dir.absolutePath())) return {};
    return path;
}

}  // namespace

QString ProgressLine(double percent, const QString& status) {
    const QString number = percent == 0 ? QString() : QString::number(percent, 'f', 0);
    return number + QStringLiteral("% ") + status;
}

int ProgressBarWidth(double percent, int width) {
    if (!(percent > 0)) return 0;  // NaN included
    if (percent >= 100) return width;
    return std::clamp(static_cast<int>(std::lround(percent * width / 100.0)), 0, width);
}

BarSpan ActivityBlock(int step, int width) {
    if (width <= 0) return {};
    const int block = std::max(1, width / ActivityBlockShare);
    const qint64 travel = width - block;
    if (travel == 0) return {0, block};
    // There and back again: one sweep is twice the travel.
    const qint64 offset = (qint64{std::max(step, 0)} * ActivityStepPixels) % (2 * travel);
    return {static_cast<int>(offset <= travel ? offset : 2 * travel - offset), block};
}

ImgDownController::ImgDownController(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      m_deps(std::move(dependencies)),
      m_savePath(SavePathFor(m_deps.CharPicsFolder, m_deps.CharacterName)),
      m_nameRefused(!app::IsPlainFileName(m_deps.CharacterName) ||
                    (!m_deps.CharPicsFolder.isEmpty() && m_savePath.isEmpty())),
      m_socket(new QTcpSocket(this)),
      m_answerWait(m_deps.Clock.CreateTimer(QStringLiteral("ImgDownAnswerWait"), AnswerWaitMs,
                                            [this] { AnswerWaitOver(); })),
      m_activity(m_deps.Clock.CreateTimer(QStringLiteral("ImgDownActivity"), ActivityStepMs,
                                          [this] { ActivityTick(); })) {
    m_socket->setObjectName(QStringLiteral("socket"));
    m_socket->setProxy(QNetworkProxy::NoProxy);  // straight to the web site
    m_socket->setReadBufferSize(ReadChunk);
    connect(m_socket, &QTcpSocket::connected, this, &ImgDownController::SocketConnect);
    connect(m_socket, &QTcpSocket::readyRead, this, &ImgDownController::SocketDataArrival);
    connect(m_socket, &QTcpSocket::disconnected, this, &ImgDownController::SocketClose);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ImgDownController::SocketError);
}

ImgDownController::~ImgDownController() {
    Unload();
}

void ImgDownController::Unload() {
    m_finished = true;
    m_phase = Phase::Ending;
    StopTimers();
    // Dropping the connection emits the socket's end signals; nothing may answer them now.
    m_socket->disconnect(this);
    m_socket->abort();
}

void ImgDownController::Start() {
    if (m_phase != Phase::Loaded) return;
    m_deps.View.SetMessage(QStringLiteral("Please wait while Parlovox downloads an image for ") +
                           m_deps.CharacterName);
    if (m_nameRefused) {
        // Nothing is sent for a name that could not be saved where it belongs.
        ShowImageNotFound();
        FinishDownload(false);
        return;
    }
    m_phase = Phase::Connecting;
    RestartAnswerWait();
    m_socket->connectToHost(m_deps.Site.Host, m_deps.Site.Port);
}

void ImgDownController::SocketConnect() {
    if (m_phase != Phase::Connecting) return;
    m_phase = Phase::Receiving;
    // The name is percent-encoded, so that no name can end the request line early, add a
    // header or start a second request. No Host header: the web site answers without one.
    const QByteArray name = QUrl::toPercentEncoding(m_deps.CharacterName.toLower());
    m_socket->write(QByteArrayLiteral("GET /parlovox/download/charimgs/") + name +
                    QByteArrayLiteral(".gif HTTP/1.0\r\nAccept: */*\r\nAccept: image/gif\r\n\r\n"));
}

void ImgDownController::SocketDataArrival() {
    if (m_phase != Phase::Receiving) return;
    // The socket holds at most ReadChunk bytes between two arrivals.
    TakeArrival(m_socket->readAll());
}

void ImgDownController::TakeArrival(const QByteArray& arrival) {
    if (arrival.isEmpty()) return;
    if (ResponseBuffer.size() + arrival.size() > MaxResponseBytes) {
        FailDownload(QStringLiteral("The server sent more than %1 bytes.").arg(MaxResponseBytes));
        return;
    }
    RestartAnswerWait();
    const qsizetype searchFrom = std::max<qsizetype>(0, ResponseBuffer.size() - 3);
    ResponseBuffer += arrival;

    if (HeaderDone) {
        // Without a length the moving bar shows the download goes on instead.
        if (!m_lengthKnown) return;
        const qsizetype bodyLength = ResponseBuffer.size() - (m_headerEnd + HeaderSeparator.size());
        // A server that sends more than its Content-Length still shows no more than 100%.
        const double percent = std::min(
            100.0, std::nearbyint(100 * (static_cast<double>(bodyLength) / ContentLength)));
        m_deps.View.DrawProgress(percent, Downloading);
        return;
    }
    if (m_headerEnd >= 0) return;  // a header without the 200 status: only kept

    m_headerEnd = ResponseBuffer.indexOf(HeaderSeparator, searchFrom);
    if (m_headerEnd < 0) return;
    // The header ends with the first character of the separator, so a status line that is the
    // only header line lacks the LF the status check needs.
    const QByteArray header = ResponseBuffer.left(m_headerEnd + 1).toLower();
    if (!header.contains(StatusOk)) return;
    const qsizetype field = header.indexOf(ContentLengthField);
    ContentLength = field < 0 ? 1 : LeadingNumber(header, field + ContentLengthField.size());
    m_lengthKnown = field >= 0 && ContentLength > 0;
    HeaderDone = true;
    if (!m_lengthKnown) m_activity->SetEnabled(true);
}

void ImgDownController::SocketClose() {
    if (m_phase != Phase::Connecting && m_phase != Phase::Receiving) return;
    // Data that came in with the close is the last arrival.
    SocketDataArrival();
    if (m_phase == Phase::Ending) return;
    m_phase = Phase::Ending;
    StopTimers();
    CloseChecks();
    FinishDownload(false);
}

void ImgDownController::CloseChecks() {
    // No folder setting at all counts as a missing folder, never as the working folder.
    if (m_deps.CharPicsFolder.isEmpty() || !QDir(m_deps.CharPicsFolder).exists()) {
        ShowError(QStringLiteral("Char Image Directory Not found!"),
                  QStringLiteral("Your character image directory can not be found!") + CrLf +
                      QStringLiteral("Please reinstall Parlovox to correct this error"));
        return;
    }
    const qsizetype separator = ResponseBuffer.indexOf(HeaderSeparator);
    if (separator < 0) {
        ShowError(
            QStringLiteral("Unknown Download Error!"),
            QStringLiteral("An unknown error has occured while downloading the character image!"));
        return;
    }
    if (ResponseBuffer.left(separator + 1).toLower().contains(StatusOk)) {
        const qsizetype bodyLength = ResponseBuffer.size() - (separator + HeaderSeparator.size());
        if (m_lengthKnown && bodyLength < ContentLength) {
            // A picture cut short is no picture: nothing of it is kept.
            FailDownload(QStringLiteral("The connection closed before the whole image arrived."));
            return;
        }
        SaveBody();
        return;
    }
    ShowImageNotFound();
}

void ImgDownController::SaveBody() {
    const qsizetype bodyStart = ResponseBuffer.indexOf(HeaderSeparator) + HeaderSeparator.size();
    const QByteArrayView body = QByteArrayView(ResponseBuffer).sliced(bodyStart);
    // Truncated first, so that an older, longer picture leaves no bytes behind the new one.
    QFile file(m_savePath);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(body.data(), body.size()) == body.size() && file.flush();
    if (written) {
        file.close();
        if (file.error() == QFileDevice::NoError) return;
    }
    const QFileDevice::FileError error =
        file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error();
    const QString description = file.errorString();
    file.close();
    ShowError(QStringLiteral("Error #") + QString::number(static_cast<int>(error)),
              QStringLiteral("An Error has occured while getting/saving character image!") + CrLf +
                  description);
    FinishDownload(true);  // removes the partial file; the closing steps then find it finished
}

void ImgDownController::SocketError(QAbstractSocket::SocketError error) {
    // The peer closing is how every HTTP/1.0 response ends, not a failure.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        SocketClose();
        return;
    }
    if (m_phase != Phase::Connecting && m_phase != Phase::Receiving) return;
    FailDownload(m_socket->errorString());
}

void ImgDownController::AnswerWaitOver() {
    m_answerWait->SetEnabled(false);
    if (m_phase != Phase::Connecting && m_phase != Phase::Receiving) return;
    FailDownload(QStringLiteral("The server did not answer in time."));
}

void ImgDownController::ActivityTick() {
    if (m_phase != Phase::Receiving) return;
    ++m_activityStep;
    m_deps.View.DrawActivity(m_activityStep, Downloading);
}

void ImgDownController::RestartAnswerWait() {
    m_answerWait->SetEnabled(false);
    m_answerWait->SetEnabled(true);
}

void ImgDownController::StopTimers() {
    m_answerWait->SetEnabled(false);
    m_activity->SetEnabled(false);
}

void ImgDownController::FailDownload(const QString& description) {
    ShowError(
        QStringLiteral("Error Downloading Image!"),
        QStringLiteral("Error downloading character image from server!") + CrLf + description);
    FinishDownload(true);
}

void ImgDownController::CancelDoldButt_Click() {
    if (m_phase == Phase::Ending) return;
    FinishDownload(true);
}

void ImgDownController::ShowError(const QString& title, const QString& text) {
    // From here on the download is ending: events that arrive while the box is open change
    // nothing.
    m_phase = Phase::Ending;
    StopTimers();
    m_deps.Shell.MsgBox(title, text, platform::MsgIcon::Critical, platform::MsgButtons::Ok);
}

void ImgDownController::ShowImageNotFound() {
    ShowError(QStringLiteral("Image not found!"),
              QStringLiteral("No image for ") + m_deps.CharacterName +
                  QStringLiteral(" was found for download!") + CrLf +
                  QStringLiteral("Please send an email to ") + m_deps.SupportEmail +
                  QStringLiteral(" and ask for an image of this character to be added."));
}

void ImgDownController::FinishDownload(bool deleteFile) {
    if (m_finished) return;
    m_finished = true;
    m_phase = Phase::Ending;
    StopTimers();
    if (m_socket->state() != QAbstractSocket::UnconnectedState) m_socket->abort();
    ResponseBuffer.clear();
    HeaderDone = false;
    ContentLength = 0;
    m_lengthKnown = false;
    m_headerEnd = -1;
    // Errors ignored: a file that cannot be removed stays.
    if (deleteFile && !m_savePath.isEmpty() && QFileInfo::exists(m_savePath)) {
        QFile::remove(m_savePath);
    }
    if (m_deps.Close) m_deps.Close();
}

}  // namespace parlovox::ui
