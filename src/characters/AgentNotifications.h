#pragma once

#include "app/FormHost.h"
#include "app/ProcessState.h"
#include "characters/CharacterEngine.h"
#include "platform/agent/Agent.h"
#include "platform/messenger/Messenger.h"
#include "platform/shell/Shell.h"

#include <functional>

namespace parlovox::characters {

/// Answers the characters' pop-up menus and the agent's other notifications.
class AgentNotifications final : public platform::AgentEvents {
public:
    struct Dependencies {
        app::ProcessState& State;
        CharacterEngine& Characters;
        ContactMonitor& Monitor;
        /// The messenger client, for the user's contact list.
        platform::Messenger& Messenger;
        platform::Agent& Agent;
        platform::Shell& Shell;
        app::FormHost& Forms;
        /// Enables or disables the tray item that restores the main window.
        std::function<void(bool)> SetRestoreItemEnabled;
        std::function<void()> DeleteSystemTrayIcon;
    };

    explicit AgentNotifications(Dependencies dependencies);
    ~AgentNotifications() override;
    AgentNotifications(const AgentNotifications&) = delete;
    AgentNotifications& operator=(const AgentNotifications&) = delete;

    void Command(const QString& commandName) override;
    void DblClick(const QString& characterId, qint16 button, qint16 shift, qint32 x,
                  qint32 y) override;
    void IdleStart(const QString& characterId) override;
    void Restart() override;
    void Shutdown() override;

private:
    void WhoAmI(const QString& key);
    void ChangeLanguage(const QString& key);
    void RemoveMe(const QString& key);
    /// Puts a window's top-left corner at the character's bottom-left corner.
    void MoveBelow(const QString& form, const QString& key);
    [[noreturn]] void EndWithAlert(const QString& title, const QString& text);

    Dependencies m_deps;
};

}  // namespace parlovox::characters
