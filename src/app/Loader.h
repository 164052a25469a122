#pragma once

#include "app/ProcessState.h"
#include "app/RegFunctions.h"
#include "app/StartupSteps.h"
#include "platform/instance/InstanceLock.h"
#include "platform/messenger/Messenger.h"
#include "platform/shell/Shell.h"

#include <QString>

namespace parlovox::app {

/// What the start-up sequence needs to know about the process it runs in.
struct StartupEnvironment {
    /// The folder that holds the program file.
    QString ProgramFolder;
    /// The program's whole argument text.
    QString CommandLine;
    /// Where the agent's data lives; empty when it could not be found.
    QString AgentDataRoot;
};

/// The program's entry: refuses a second copy, finds the folders, derives the account key
/// from the messenger client, loads the account's options and matchups, and brings up the
/// main window. Runs again, as a whole, at every sign-in.
class Loader {
public:
    Loader(ProcessState& state, RegFunctions& reg, platform::Messenger& messenger,
           platform::Shell& shell, platform::InstanceLock& instanceLock, StartupSteps& steps,
           StartupEnvironment environment);

    /// Does not return when it ends the program.
    void RunStartupSequence();
    /// Fills WindowsDirectory from the agent data root.
    void LoadWindowsDirectory();

    [[nodiscard]] const StartupEnvironment& Environment() const { return m_environment; }

private:
    void RunSteps();

    ProcessState& m_state;
    RegFunctions& m_reg;
    platform::Messenger& m_messenger;
    platform::Shell& m_shell;
    platform::InstanceLock& m_instanceLock;
    StartupSteps& m_steps;
    StartupEnvironment m_environment;
};

/// Whether a messenger status counts as signed out (offline or one of the local
/// connecting states).
[[nodiscard]] bool IsSignedOutStatus(qint32 status);

}  // namespace parlovox::app
