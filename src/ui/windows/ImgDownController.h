#pragma once

#include "app/ProgramSettings.h"
#include "http/Exchange.h"
#include "http/ResponseReader.h"
#include "platform/shell/Shell.h"
#include "platform/timer/Clock.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace parlovox::ui {

/// The most a response may hold, header included. A server that sends more ends the download
/// as a failed one, so that no server can make the program grow without bound.
inline constexpr qsizetype MaxResponseBytes = qsizetype{16} * 1024 * 1024;

/// How long the download waits for the server, from the start and again from each arrival of
/// data. A slow but steady download of a large picture goes on; a silent server ends it.
inline constexpr int AnswerWaitMs = 30'000;

/// How often the moving bar of a download of unknown length moves one step.
inline constexpr int ActivityStepMs = 50;

/// What the picture download asks of its window.
class ImgDownView {
public:
    virtual ~ImgDownView() = default;
    /// `MsgLbl`'s text; it holds the character name, so it is shown as plain text.
    virtual void SetMessage(const QString& text) = 0;
    /// `DrawProgress`: redraws the progress strip for a percentage (a whole number from 0 to
    /// 100) with a status text.
    virtual void DrawProgress(double percent, const QString& status) = 0;
    /// Redraws the strip for a download whose length is not known: the status text alone and
    /// a block at the given step of its sweep across the strip (see ActivityBlock()).
    virtual void DrawActivity(int step, const QString& status) = 0;
};

/// The progress strip's line of text: the percentage without leading zeros (0 is written as
/// nothing), then "%", a space and the status text.
[[nodiscard]] QString ProgressLine(double percent, const QString& status);

/// How many pixels of a strip `width` pixels wide the bar covers at a percentage: the strip's
/// scale runs from 0 to 100, and the bar never reaches outside it.
[[nodiscard]] int ProgressBarWidth(double percent, int width);

/// Where the moving bar's block lies on a strip `width` pixels wide: it sweeps from the left
/// end to the right end and back, a few pixels a step, and always lies wholly on the strip.
struct BarSpan {
    int Left = 0;
    int Width = 0;
    friend bool operator==(const BarSpan&, const BarSpan&) = default;
};
[[nodiscard]] BarSpan ActivityBlock(int step, int width);

/// The character picture download: fetches CharPicsFolder/<name>.gif from the product web
/// site with one HTTP/1.0 GET, shows the progress, saves the body byte for byte and reports
/// every failure in a message box. One object serves one download.
class ImgDownController final : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        app::SiteAddress Site;
        QString CharPicsFolder;
        /// `DownloadCharacterName`: kept as it is for the file, lower case for the request.
        QString CharacterName;
        QString SupportEmail;
        platform::Shell& Shell;
        /// Drives the wait for the server and the moving bar.
        platform::Clock& Clock;
        ImgDownView& View;
        /// Closes the window. Called at most once, possibly from inside a socket event, so it
        /// must not destroy this object before returning (the dialog closes on the next pass
        /// of the event loop).
        std::function<void()> Close;
    };

    explicit ImgDownController(Dependencies dependencies, QObject* parent = nullptr);
    /// Unloads the download (see Unload()).
    ~ImgDownController() override;
    ImgDownController(const ImgDownController&) = delete;
    ImgDownController& operator=(const ImgDownController&) = delete;

    /// On load: fills in `MsgLbl` and connects to the web site. A name that could not be
    /// saved inside the picture folder is refused before anything is sent.
    void Start();
    /// Ends the download and removes the picture file.
    void CancelDoldButt_Click();
    /// The window is unloaded from outside (the user signed out): the connection is dropped,
    /// no message is shown, no file is touched and the window is not asked to close again.
    void Unload();

private:
    enum class Phase { Loaded, Downloading, Ending };

    /// One arrival of the response: follows the header and the progress.
    void SocketDataArrival(const QByteArray& arrival);
    void SocketClose();
    /// The download error with a description, then the end with the picture file removed.
    void FailDownload(const QString& description);
    void ActivityTick();
    /// Stops the wait for the server and the moving bar; the exchange reports nothing more.
    void StopTimers();
    /// The checks and the saving once the peer has closed the connection.
    void CloseChecks();
    void SaveBody();
    void ShowError(const QString& title, const QString& text);
    void ShowImageNotFound();
    void FinishDownload(bool deleteFile);

    Dependencies m_deps;
    /// Where the picture is saved; empty when the name is refused or no folder is set.
    const QString m_savePath;
    const bool m_nameRefused;
    Phase m_phase = Phase::Loaded;
    bool m_finished = false;

    // The download's state, under the names the rest of the program knows it by.
    /// Everything received so far, at most MaxResponseBytes.
    http::ResponseReader ResponseBuffer;
    bool HeaderDone = false;
    double ContentLength = 0;
    /// The header gave a Content-Length above 0: progress is a percentage and a shorter body
    /// is an incomplete picture. Otherwise the moving bar shows the download goes on.
    bool m_lengthKnown = false;
    int m_activityStep = 0;

    /// The GET over `socket`, waiting AnswerWaitMs for each arrival.
    http::Exchange* m_exchange;  // a child of this object
    std::unique_ptr<platform::Timer> m_activity;
};

}  // namespace parlovox::ui
