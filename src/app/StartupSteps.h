#pragma once

namespace parlovox::app {

/// The steps of the start-up sequence that belong to other subsystems.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    /// Rebuilds the matchup table of the current account.
    virtual void LoadMatchupsFromRegistry() = 0;
    /// The account's options have been read; what depends on them follows them now.
    virtual void OptionsLoaded() {}
    /// Builds the language table (once per process).
    virtual void BuildLanguageTable() = 0;
    /// Makes sure the agent and spoken audio are usable, or ends the program. Its first touch
    /// of the agent creates the main window, whose first load pass sets StartupDone.
    virtual void CheckAgentAndSpeech() = 0;
    /// The main window's load procedure.
    virtual void MainFormLoad() = 0;
};

}  // namespace parlovox::app
