#pragma once

#include "http/Exchange.h"
#include "http/SiteSetting.h"
#include "updater/UpdaterView.h"
#include "updater/VersionReader.h"

#include <QObject>

#include <chrono>

namespace parlovox::updater {

/// How the program was started and what it compares.
struct UpdaterSetup {
    /// The whole argument text. Empty: started by hand; otherwise started by Parlovox with the
    /// download page address, which the download button opens.
    QString CommandLine;
    http::SiteAddress Site;
    QString OwnVersion;
    /// How long to wait for the published version before ending on its own.
    std::chrono::milliseconds AnswerWait{std::chrono::seconds(30)};
};

/// Parses the command-line text as the download page address: only an http or https address
/// is ever opened, never a local file or another kind of link.
[[nodiscard]] QUrl DownloadAddress(const QString& commandLine);

/// The update check: asks the product web site for the published version over `UpSock`,
/// compares it with the own version and tells the view what to show.
class UpdaterController final : public QObject {
    Q_OBJECT

public:
    UpdaterController(UpdaterView& view, UpdaterSetup setup, QObject* parent = nullptr);

    /// On load: connects to the web site; the window stays hidden.
    void Load();
    /// Opens the download page; the window stays open.
    void DnldButtClick();
    /// Ends the program.
    void CloseButtClick();
    /// The wait for the published version is over (the timer calls it): started by hand the
    /// user is told that the web site did not answer; started by Parlovox it ends silently.
    void AnswerWaitOver();

private:
    enum class Phase { Checking, Offering, Ending };

    /// Adds one arrival to the answer; decides once the version came or the answer holds none.
    void UpSockDataArrival(const QByteArray& arrival);
    /// The web site closed the connection without a version.
    void UpSockClose();
    void UpSockError(const QString& description);
    void CompareVersions(const QString& published);
    /// Started by hand: the error box with the reason. Then the program ends.
    void EndWithError(const QString& reason);
    void EndProgram();
    [[nodiscard]] bool Checking() const { return m_phase == Phase::Checking; }
    [[nodiscard]] bool StartedByHand() const { return m_setup.CommandLine.isEmpty(); }

    UpdaterView& m_view;
    const UpdaterSetup m_setup;
    Phase m_phase = Phase::Checking;
    /// The GET of the version page over `UpSock`, within AnswerWait.
    http::Exchange* m_exchange;  // a child of this object
    VersionReader m_reader;
};

}  // namespace parlovox::updater
