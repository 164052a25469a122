#include "app/PrerequisiteChecks.h"

#include "app/Failure.h"
#include "app/ProgramFiles.h"
#include "app/WebLinks.h"
#include "platform/PlatformError.h"

namespace parlovox::app {

void PrerequisiteChecks::Tell(const QString& title, const QString& text, platform::MsgIcon icon) {
    m_deps.Shell.MsgBox(title, text, icon, platform::MsgButtons::Ok);
}

void PrerequisiteChecks::End() {
    IgnoreFailure([&] { m_deps.MainFrm.DeleteSystemTrayIcon(); });
    m_deps.Shell.EndProgram();
}

void PrerequisiteChecks::ConnectAgent() {
    try {
        m_deps.CreateMainWindow();
        m_deps.Agent.Connect();
        return;
    } catch (const platform::PlatformError&) {
        // No agent: the installer flow below, every step of it regardless of failures.
    }
    const auto install = [&](const QString& file) {
        IgnoreFailure([&] { m_deps.Shell.Start(file, QString(), m_deps.ProgramFolder); });
    };
    Tell(QStringLiteral("Agent NOT installed"),
         QStringLiteral("Agent is not installed. Parlovox will now install it after you press the "
                        "'Ok' button. Please follow the setup."),
         platform::MsgIcon::Critical);
    install(ProgramFile::AgentInstaller);
    Tell(QStringLiteral("Speech Engine NOT installed"),
         QStringLiteral("Speech Input will now be installed. Parlovox will install it after you "
                        "press the 'Ok' button. Please follow the setup."),
         platform::MsgIcon::Critical);
    install(ProgramFile::SpeechInstaller);
    Tell(QStringLiteral("Please Restart"),
         QStringLiteral("Please make sure you restart your computer after both files are "
                        "installed."),
         platform::MsgIcon::Critical);
    End();
}

void PrerequisiteChecks::CheckAgentAndSpeech() {
    ConnectAgent();
    try {
        if (m_deps.Agent.AudioOutputEnabled()) return;
        const int answer = m_deps.Shell.MsgBox(
            QStringLiteral("Speech Engine NOT Installed Or Disabled"),
            QStringLiteral("Speech Input is not installed or has been disabled. Please go to '") +
                m_deps.Site.Url(WebPath::Download) +
                QStringLiteral("'. If you have the speech engine installed, check the 'Play "
                               "Spoken Audio' checkbox in the 'Character Options' window. Would "
                               "you like to view the 'Character Options' window now?"),
            platform::MsgIcon::Information, platform::MsgButtons::YesNo);
        if (answer == platform::MsgYes) {
            m_deps.Agent.ShowPropertySheet(QStringLiteral("Output"));
            Tell(QStringLiteral("Play Spoken Audio"),
                 QStringLiteral("Please check the 'Play Spoken Audio' checkbox and Press the 'Ok' "
                                "button. After pressing the 'Ok' button, Parlovox will close "
                                "itself. Please restart your computer and then run Parlovox "
                                "again."),
                 platform::MsgIcon::Information);
        }
    } catch (const platform::PlatformError&) {
        // The agent stopped answering during the check.
        if (!m_deps.CommandLine.isEmpty()) return;
        Tell(QStringLiteral("Agent Has a problem!"),
             QStringLiteral("Agent has a problem. Parlovox can't continue running! Parlovox will "
                            "now close!"),
             platform::MsgIcon::Critical);
    }
    End();
}

}  // namespace parlovox::app
