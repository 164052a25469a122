#include "ui/windows/ImgDownController.h"

#include "app/Folders.h"
#include "app/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>

namespace parlovox::ui {
namespace {

using app::CrLf;

const QString Downloading = QStringLiteral("Downloading...");

/// The moving bar's block: a fifth of the strip, moving this many pixels a step.
constexpr int ActivityBlockShare = 5;
constexpr int ActivityStepPixels = 5;

/// The most the socket keeps for one arrival, so that a fast server cannot pile up more than
/// this inside it between two checks of the limit.
constexpr qint64 ReadChunk = 64 * 1024;

/// The exchange's wait on the program's clock, so that tests and traces control it.
class ClockWait final : public http::AnswerWait {
public:
    explicit ClockWait(std::unique_ptr<platform::Timer> timer) : m_timer(std::move(timer)) {}

    void Restart() override {
        m_timer->SetEnabled(false);
        m_timer->SetEnabled(true);
    }
    void Stop() override { m_timer->SetEnabled(false); }

private:
    std::unique_ptr<platform::Timer> m_timer;
};

/// The exchange's wait for each arrival: AnswerWaitMs on the program's clock.
http::AnswerWaitFactory AnswerWaitOn(platform::Clock& clock) {
    return [&clock](std::function<void()> runOut) -> std::unique_ptr<http::AnswerWait> {
        return std::make_unique<ClockWait>(clock.CreateTimer(QStringLiteral("ImgDownAnswerWait"),
                                                             AnswerWaitMs, std::move(runOut)));
    };
}

/// The request for the picture of name. The name is percent-encoded, so that no name can end
/// the request line early, add a header or start a second request.
QByteArray PictureRequest(const QString& name) {
    return http::GetRequest(QByteArrayLiteral("/parlovox/download/charimgs/") +
                                QUrl::toPercentEncoding(name.toLower()) + QByteArrayLiteral(".gif"),
                            "image/gif");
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
      ResponseBuffer({.KeepHead = true, .MaxKept = MaxResponseBytes}),
      m_exchange(new http::Exchange({.Site = m_deps.Site,
                                     .Request = PictureRequest(m_deps.CharacterName),
                                     .SocketName = QStringLiteral("socket"),
                                     .MaxArrival = ReadChunk,
                                     .Wait = http::Exchange::WaitFor::EachArrival,
                                     .MakeWait = AnswerWaitOn(m_deps.Clock)},
                                    this)),
      m_activity(m_deps.Clock.CreateTimer(QStringLiteral("ImgDownActivity"), ActivityStepMs,
                                          [this] { ActivityTick(); })) {
    connect(m_exchange, &http::Exchange::Arrived, this, &ImgDownController::SocketDataArrival);
    connect(m_exchange, &http::Exchange::Closed, this, &ImgDownController::SocketClose);
    connect(m_exchange, &http::Exchange::Failed, this, &ImgDownController::FailDownload);
    connect(m_exchange, &http::Exchange::TimedOut, this,
            [this] { FailDownload(QStringLiteral("The server did not answer in time.")); });
}

ImgDownController::~ImgDownController() {
    Unload();
}

void ImgDownController::Unload() {
    m_finished = true;
    m_phase = Phase::Ending;
    StopTimers();
    m_exchange->Abort();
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
    m_phase = Phase::Downloading;
    m_exchange->Start();
}

void ImgDownController::SocketDataArrival(const QByteArray& arrival) {
    const bool headerWasComplete = ResponseBuffer.HeadComplete();
    if (ResponseBuffer.Take(arrival) == http::ResponseReader::Outcome::TooLong) {
        FailDownload(QStringLiteral("The server sent more than %1 bytes.").arg(MaxResponseBytes));
        return;
    }

    if (HeaderDone) {
        // Without a length the moving bar shows the download goes on instead.
        if (!m_lengthKnown) return;
        const auto bodyLength = static_cast<double>(ResponseBuffer.Body().size());
        // A server that sends more than its Content-Length still shows no more than 100%.
        const double percent = std::min(100.0, std::nearbyint(100 * (bodyLength / ContentLength)));
        m_deps.View.DrawProgress(percent, Downloading);
        return;
    }
    // Waiting for the end of the header, or a header without the 200 status: only kept.
    if (headerWasComplete || !ResponseBuffer.HeadComplete()) return;
    if (!ResponseBuffer.StatusOk()) return;
    const std::optional<double> length = ResponseBuffer.ContentLength();
    ContentLength = length.value_or(1);
    m_lengthKnown = length && *length > 0;
    HeaderDone = true;
    if (!m_lengthKnown) m_activity->SetEnabled(true);
}

void ImgDownController::SocketClose() {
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
    if (!ResponseBuffer.HeadComplete()) {
        ShowError(
            QStringLiteral("Unknown Download Error!"),
            QStringLiteral("An unknown error has occured while downloading the character image!"));
        return;
    }
    if (ResponseBuffer.StatusOk()) {
        if (ResponseBuffer.BodyShort()) {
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
    const QByteArrayView body = ResponseBuffer.Body();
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

void ImgDownController::ActivityTick() {
    if (m_phase != Phase::Downloading) return;
    ++m_activityStep;
    m_deps.View.DrawActivity(m_activityStep, Downloading);
}

void ImgDownController::StopTimers() {
    m_exchange->Stop();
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
    m_exchange->Abort();
    ResponseBuffer.Clear();
    HeaderDone = false;
    ContentLength = 0;
    m_lengthKnown = false;
    // Errors ignored: a file that cannot be removed stays.
    if (deleteFile && !m_savePath.isEmpty() && QFileInfo::exists(m_savePath)) {
        QFile::remove(m_savePath);
    }
    if (m_deps.Close) m_deps.Close();
}

}  // namespace parlovox::ui
