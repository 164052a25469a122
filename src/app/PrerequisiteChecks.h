#pragma once

#include "app/MainWindow.h"
#include "app/ProgramSettings.h"
#include "platform/agent/Agent.h"
#include "platform/shell/Shell.h"

#include <functional>

namespace parlovox::app {

/// Makes sure the desktop agent answers and may speak, at every run of the start-up sequence.
/// When it is missing the installers are started and the program ends; when spoken audio is
/// off the user is offered the agent's settings and the program ends.
class PrerequisiteChecks {
public:
    struct Dependencies {
        platform::Agent& Agent;
        platform::Shell& Shell;
        MainWindow& MainFrm;
        /// Creates the main window on first use (its first load pass runs then).
        std::function<void()> CreateMainWindow;
        QString ProgramFolder;
        QString CommandLine;
        SiteAddress Site;
    };

    explicit PrerequisiteChecks(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

    /// Returns only when the agent is usable and may speak, or when a failure is to be ignored.
    void CheckAgentAndSpeech();
    /// Returns only when the agent answered.
    void ConnectAgent();

private:
    void Tell(const QString& title, const QString& text, platform::MsgIcon icon);
    [[noreturn]] void End();

    Dependencies m_deps;
};

}  // namespace parlovox::app
