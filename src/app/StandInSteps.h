#pragma once

#include "app/ProcessState.h"
#include "app/StartupSteps.h"

namespace parlovox::app {

/// Start-up steps for the parts of the program that do not exist yet: no matchups, no
/// language table, no checks, and a main window whose load pass only marks the start-up done.
class StandInSteps final : public StartupSteps {
public:
    explicit StandInSteps(ProcessState& state) : m_state(state) {}

    void LoadMatchupsFromRegistry() override {}
    void BuildLanguageTable() override {}
    void CheckAgentAndSpeech() override {
        // The first touch of the agent creates the main window, which runs its load pass.
        if (!m_windowCreated) {
            m_windowCreated = true;
            MainFormLoad();
        }
    }
    void MainFormLoad() override {
        ++LoadPasses;
        m_state.StartupDone = true;
    }

    int LoadPasses = 0;

private:
    ProcessState& m_state;
    bool m_windowCreated = false;
};

}  // namespace parlovox::app
