#pragma once

#include "app/ExtraOptions.h"
#include "app/ProcessState.h"
#include "app/RegFunctions.h"
#include "platform/agent/Agent.h"
#include "platform/shortcut/GlobalShortcuts.h"

#include <QString>

#include <functional>

namespace parlovox::extraoptions {

/// The global shortcuts the program registers.
enum class ShortcutId : int { StopTalking = 1, Mute = 2 };

/// The features beyond reading the conversation as it stands: the extra options of the
/// account (stored at every change and followed at once), and the ways to silence the
/// characters (stop talking now, mute and unmute), from the menus or from a global shortcut.
class ExtrasController {
public:
    struct Dependencies {
        app::ProcessState& State;
        app::RegFunctions& Reg;
        platform::Agent& Agent;
        platform::GlobalShortcuts& Shortcuts;
    };

    explicit ExtrasController(Dependencies dependencies);
    ~ExtrasController();
    ExtrasController(const ExtrasController&) = delete;
    ExtrasController& operator=(const ExtrasController&) = delete;

    /// The account's options have just been read: the agent and the shortcuts follow them.
    void OptionsLoaded();

    /// Every character stops talking at once; the reading goes on.
    void StopTalking();
    /// Mutes the characters, or lets them be heard again.
    void ToggleMute();
    [[nodiscard]] bool Muted() const;

    /// Changes a switch; the reader follows it from the next line on.
    void SetSwitch(app::ExtraSwitch option, bool on);
    /// Changes a delay (0 turns it off); the agent follows it at once.
    void SetSeconds(app::ExtraSeconds option, int seconds);
    /// Changes a shortcut and registers it; returns why it could not be registered ("" when
    /// it was).
    QString SetShortcut(ShortcutId id, const QString& keys);
    /// The chord of a shortcut, as stored.
    [[nodiscard]] QString ShortcutKeys(ShortcutId id) const;
    /// Why a shortcut is not registered; "" when it is (or when it is empty on purpose).
    [[nodiscard]] QString ShortcutProblem(ShortcutId id) const;
    /// Where the shortcuts work on this desktop when not in every window; "" when they do.
    [[nodiscard]] QString ShortcutLimits() const;

    /// Called after anything a window shows of these changed (the options of another account,
    /// the mute state, a shortcut's registration).
    void SetChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    QString Register(ShortcutId id);
    void ApplyKeepUp();
    void Changed() const;

    Dependencies m_deps;
    int m_appliedKeepUp = 0;  // what the agent was last told; it starts with keeping up off
    QString m_stopProblem;
    QString m_muteProblem;
    std::function<void()> m_changed;
};

}  // namespace parlovox::extraoptions
