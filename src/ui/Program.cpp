#include "ui/Program.h"

#include "app/Folders.h"
#include "platform/shortcut/null/NullGlobalShortcuts.h"

#include <utility>

namespace parlovox::ui {

Program::Program(ProgramAdapters adapters)
    : m_adapters(std::move(adapters)),
      m_noShortcuts(m_adapters.Shortcuts != nullptr
                        ? nullptr
                        : std::make_unique<platform::NullGlobalShortcuts>()),
      m_reg(m_adapters.Store),
      m_matchups(m_reg, m_state),
      m_characters({m_state, m_adapters.Agent, m_adapters.Shell, m_matchups, m_languages,
                    [this] { return app::ListCharacterFiles(m_characters.CharacterFolder()); },
                    m_adapters.Site}),
      m_mainFrm({m_state, m_reg, m_adapters.Shell, m_adapters.Clock, m_adapters.MainView,
                 m_adapters.Forms, m_adapters.Site, m_adapters.Environment.ProgramFolder,
                 [this] {
                     return m_adapters.ListSoundSchemes
                                ? m_adapters.ListSoundSchemes(m_state.SoundsFolder)
                                : app::ListSoundSchemes(m_state.SoundsFolder);
                 },
                 app::FolderExists}),
      m_monitor({m_state, &m_adapters.Messenger, m_mainFrm, m_characters, m_adapters.Agent,
                 m_adapters.Shell, m_adapters.Clock, [this] { m_loader.RunStartupSequence(); }}),
      m_checks({m_adapters.Agent, m_adapters.Shell, m_mainFrm,
                [this] { m_mainFrm.EnsureCreated(); }, m_adapters.Environment.ProgramFolder,
                m_adapters.Environment.CommandLine, m_adapters.Site}),
      m_notifications(
          {m_state, m_characters, m_monitor, m_adapters.Messenger, m_adapters.Agent,
           m_adapters.Shell, m_adapters.Forms,
           [this](bool on) { m_mainFrm.SetTrayItemEnabled("SystemMenuRestoreWindow", on); },
           [this] { m_mainFrm.DeleteSystemTrayIcon(); }}),
      m_extras({m_state, m_reg, m_adapters.Agent,
                m_adapters.Shortcuts != nullptr ? *m_adapters.Shortcuts : *m_noShortcuts}),
      m_loader(m_state, m_reg, m_adapters.Messenger, m_adapters.Shell, m_adapters.InstanceLock,
               *this, m_adapters.Environment) {
    m_mainFrm.SetMonitor(&m_monitor);
    m_mainFrm.SetExtras(&m_extras);
}

void Program::StartWhenMessengerReady(int deadlineMs, std::function<void()> started) {
    m_started = std::move(started);
    m_startDeadline = m_adapters.Clock.CreateTimer(QStringLiteral("StartDeadline"), deadlineMs,
                                                   [this] { StartOnce(); });
    m_startDeadline->SetEnabled(true);
    m_adapters.Messenger.WhenReady([this] { StartOnce(); });
}

void Program::StartOnce() {
    if (std::exchange(m_startRequested, true)) return;
    if (m_startDeadline) m_startDeadline->SetEnabled(false);
    Start();
    if (m_started) m_started();
}

Program::~Program() {
    m_mainFrm.SetExtras(nullptr);
    m_mainFrm.SetMonitor(nullptr);
}

}  // namespace parlovox::ui
