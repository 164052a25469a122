#pragma once

#include "app/FormHost.h"
#include "app/LanguageTable.h"
#include "app/Loader.h"
#include "app/PrerequisiteChecks.h"
#include "app/ProcessState.h"
#include "app/ProgramSettings.h"
#include "app/RegFunctions.h"
#include "characters/AgentNotifications.h"
#include "characters/CharacterEngine.h"
#include "characters/MatchupStore.h"
#include "extraoptions/ExtrasController.h"
#include "monitor/MSNControl.h"
#include "platform/agent/Agent.h"
#include "platform/instance/InstanceLock.h"
#include "platform/messenger/Messenger.h"
#include "platform/shell/Shell.h"
#include "platform/shortcut/GlobalShortcuts.h"
#include "platform/store/SettingsStore.h"
#include "platform/timer/Clock.h"
#include "ui/main/MainFrmController.h"
#include "ui/main/MainFrmView.h"

#include <functional>
#include <memory>

namespace parlovox::ui {

/// The adapters a program is built on; main() and the scenario runner choose them.
struct ProgramAdapters {
    platform::SettingsStore& Store;
    /// An AbsentMessenger when no messenger client could be created.
    platform::Messenger& Messenger;
    platform::Agent& Agent;
    platform::Shell& Shell;
    platform::Clock& Clock;
    platform::InstanceLock& InstanceLock;
    MainFrmView& MainView;
    app::FormHost& Forms;
    app::StartupEnvironment Environment;
    app::SiteAddress Site;
    QString SupportEmail;
    /// The sound-scheme folders in listing order; empty: the folder listing of SoundsFolder.
    std::function<QStringList(const QString& soundsFolder)> ListSoundSchemes;
    /// The global shortcuts; nullptr: none can be registered.
    platform::GlobalShortcuts* Shortcuts = nullptr;
};

/// The whole program without its widgets: every part wired to every other, as one object.
class Program final : private app::StartupSteps {
public:
    explicit Program(ProgramAdapters adapters);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// The program's entry: the start-up sequence. Does not return when it ends the program.
    void Start() { m_loader.RunStartupSequence(); }
    /// Starts as soon as the messenger client's first state is at hand (Messenger::WhenReady),
    /// or once deadlineMs have passed without it (the client then counts as missing), and runs
    /// `started` after the start-up sequence. The event loop runs meanwhile.
    void StartWhenMessengerReady(int deadlineMs, std::function<void()> started);

    app::ProcessState& State() { return m_state; }
    app::RegFunctions& Reg() { return m_reg; }
    app::Loader& Loader() { return m_loader; }
    app::LanguageTable& Languages() { return m_languages; }
    characters::MatchupStore& Matchups() { return m_matchups; }
    characters::CharacterEngine& Characters() { return m_characters; }
    monitor::MSNControl& Monitor() { return m_monitor; }
    MainFrmController& MainFrm() { return m_mainFrm; }
    characters::AgentNotifications& Notifications() { return m_notifications; }
    extraoptions::ExtrasController& Extras() { return m_extras; }
    const ProgramAdapters& Adapters() const { return m_adapters; }

private:
    void LoadMatchupsFromRegistry() override { m_matchups.LoadMatchupsFromRegistry(); }
    void OptionsLoaded() override { m_extras.OptionsLoaded(); }
    void BuildLanguageTable() override { m_languages.Build(); }
    void CheckAgentAndSpeech() override { m_checks.CheckAgentAndSpeech(); }
    void MainFormLoad() override { m_mainFrm.Form_Load(); }

    void StartOnce();

    ProgramAdapters m_adapters;
    std::unique_ptr<platform::Timer> m_startDeadline;
    std::function<void()> m_started;
    bool m_startRequested = false;
    std::unique_ptr<platform::GlobalShortcuts> m_noShortcuts;
    app::ProcessState m_state;
    app::RegFunctions m_reg;
    app::LanguageTable m_languages;
    characters::MatchupStore m_matchups;
    characters::CharacterEngine m_characters;
    MainFrmController m_mainFrm;
    monitor::MSNControl m_monitor;
    app::PrerequisiteChecks m_checks;
    characters::AgentNotifications m_notifications;
    extraoptions::ExtrasController m_extras;
    app::Loader m_loader;
};

}  // namespace parlovox::ui
