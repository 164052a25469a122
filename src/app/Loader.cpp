#include "app/Loader.h"

#include "app/TextHelpers.h"
#include "platform/PlatformError.h"

namespace parlovox::app {
namespace {}  // namespace

bool IsSignedOutStatus(qint32 status) {
    using namespace platform;
    return status == StatusOffline || status == StatusFindingServer || status == StatusConnecting ||
           status == StatusSynchronizing || status == StatusDisconnecting;
}

Loader::Loader(ProcessState& state, RegFunctions& reg, platform::Messenger& messenger,
               platform::Shell& shell, platform::InstanceLock& instanceLock, StartupSteps& steps,
               StartupEnvironment environment)
    : m_state(state),
      m_reg(reg),
      m_messenger(messenger),
      m_shell(shell),
      m_instanceLock(instanceLock),
      m_steps(steps),
      m_environment(std::move(environment)) {}

void Loader::RunStartupSequence() {
    if (m_instanceLock.AnotherCopyRunning()) {
        // The copy that runs comes to the front, where the user is told to look for it.
        m_instanceLock.CallRunningCopy();
        m_shell.MsgBox(QStringLiteral("Parlovox already running!"),
                       QStringLiteral("Another copy of Parlovox is currently running.") + CrLf +
                           QStringLiteral("Parlovox could be minimized to your system tray "
                                          "(beside your Windows' clock icon). Double click on "
                                          "the Parlovox icon there to restore it"),
                       platform::MsgIcon::Information, platform::MsgButtons::Ok);
        m_shell.EndProgram();
    }
    try {
        RunSteps();
    } catch (const platform::PlatformError&) {
        m_shell.MsgBox(QStringLiteral("MSN not installed!"),
                       QStringLiteral("Messenger/MSN is not installed! Please download and "
                                      "install Messenger/MSN for Parlovox to work!") +
                           CrLf + QStringLiteral("Parlovox will now close!"),
                       platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        m_shell.EndProgram();
    }
}

void Loader::RunSteps() {
    LoadWindowsDirectory();

    const qint32 status = m_messenger.MyStatus();
    m_state.AccountKey = IsSignedOutStatus(status)
                             ? QString()
                             : QStringLiteral("Software\\Parlovox\\") + m_messenger.MySigninName();

    m_state.SoundsFolder = m_environment.ProgramFolder + QStringLiteral("/sounds/");
    m_state.CharPicsFolder = m_environment.ProgramFolder + QStringLiteral("/CharPics");

    LoadOptions(m_reg, m_state.AccountKey, m_state.Options);
    LoadExtraOptions(m_reg, m_state.AccountKey, m_state.Extras);
    m_steps.OptionsLoaded();
    m_steps.LoadMatchupsFromRegistry();

    if (!m_state.StartupDone) {
        m_steps.BuildLanguageTable();
        // Exactly "/Min", and only while signed out: a signed-in account's own option decides.
        if (m_state.AccountKey.isEmpty() && m_environment.CommandLine == QStringLiteral("/Min")) {
            m_state.Options.AutoMinimize = 1;
        }
    }

    m_steps.CheckAgentAndSpeech();
    m_steps.MainFormLoad();
}

void Loader::LoadWindowsDirectory() {
    QString directory = m_environment.AgentDataRoot;
    if (directory.isEmpty()) {
        m_state.WindowsDirectory.clear();
        return;
    }
    directory = TrimAtNull(directory);
    if (!directory.endsWith(QLatin1Char('/'))) directory += QLatin1Char('/');
    m_state.WindowsDirectory = directory;
}

}  // namespace parlovox::app
