#include "extraoptions/ExtrasController.h"

#include "platform/PlatformError.h"

namespace parlovox::extraoptions {
namespace {

QString Caption(ShortcutId id) {
    return id == ShortcutId::StopTalking ? QStringLiteral("Stop Talking")
                                         : QStringLiteral("Mute and Unmute");
}

/// The option that holds a shortcut's chord.
app::ExtraKeys KeysOf(ShortcutId id) {
    return id == ShortcutId::StopTalking ? app::ExtraKeys("StopTalkingKeys")
                                         : app::ExtraKeys("MuteKeys");
}

ShortcutId Other(ShortcutId id) {
    return id == ShortcutId::StopTalking ? ShortcutId::Mute : ShortcutId::StopTalking;
}

}  // namespace

ExtrasController::ExtrasController(Dependencies dependencies) : m_deps(dependencies) {
    m_deps.Shortcuts.SetHandler([this](int id) {
        if (id == int(ShortcutId::StopTalking)) {
            StopTalking();
        } else if (id == int(ShortcutId::Mute)) {
            ToggleMute();
        }
    });
}

ExtrasController::~ExtrasController() {
    m_deps.Shortcuts.SetHandler({});
    m_deps.Shortcuts.Unregister(int(ShortcutId::StopTalking));
    m_deps.Shortcuts.Unregister(int(ShortcutId::Mute));
}

void ExtrasController::OptionsLoaded() {
    ApplyKeepUp();
    Register(ShortcutId::StopTalking);
    Register(ShortcutId::Mute);
    Changed();
}

void ExtrasController::StopTalking() {
    try {
        m_deps.Agent.StopTalking();
    } catch (const platform::PlatformError&) {
        // Nothing is talking when the agent is gone.
    }
}

void ExtrasController::ToggleMute() {
    try {
        m_deps.Agent.SetMuted(!m_deps.Agent.Muted());
    } catch (const platform::PlatformError&) {
        return;
    }
    Changed();
}

bool ExtrasController::Muted() const {
    try {
        return m_deps.Agent.Muted();
    } catch (const platform::PlatformError&) {
        return false;
    }
}

void ExtrasController::SetSwitch(app::ExtraSwitch option, bool on) {
    app::SetExtraSwitch(m_deps.Reg, m_deps.State.AccountKey, m_deps.State.Extras, option, on);
}

void ExtrasController::SetSeconds(app::ExtraSeconds option, int seconds) {
    app::SetExtraSeconds(m_deps.Reg, m_deps.State.AccountKey, m_deps.State.Extras, option, seconds);
    ApplyKeepUp();
}

void ExtrasController::ApplyKeepUp() {
    // The agent is told only of a change: an account that never turned the option on leaves
    // the agent exactly as it was.
    const int seconds = m_deps.State.Extras.Seconds("KeepUpSeconds");
    if (seconds == m_appliedKeepUp) return;
    try {
        m_deps.Agent.SetKeepUpSeconds(seconds);
        m_appliedKeepUp = seconds;
    } catch (const platform::PlatformError&) {
        // An agent that is gone keeps nothing; the next change or sign-in tries again.
    }
}

QString ExtrasController::SetShortcut(ShortcutId id, const QString& keys) {
    app::SetExtraKeys(m_deps.Reg, m_deps.State.AccountKey, m_deps.State.Extras, KeysOf(id), keys);
    const QString problem = Register(id);
    // The other shortcut may have failed because this one held its chord.
    if (!ShortcutProblem(Other(id)).isEmpty()) Register(Other(id));
    Changed();
    return problem;
}

QString ExtrasController::ShortcutKeys(ShortcutId id) const {
    return m_deps.State.Extras.Keys(KeysOf(id));
}

QString ExtrasController::ShortcutLimits() const {
    return m_deps.Shortcuts.Limits();
}

QString ExtrasController::ShortcutProblem(ShortcutId id) const {
    return id == ShortcutId::StopTalking ? m_stopProblem : m_muteProblem;
}

QString ExtrasController::Register(ShortcutId id) {
    const QString keys = ShortcutKeys(id).trimmed();
    QString problem;
    if (keys.isEmpty()) {
        m_deps.Shortcuts.Unregister(int(id));
    } else if (keys.compare(ShortcutKeys(Other(id)).trimmed(), Qt::CaseInsensitive) == 0 &&
               ShortcutProblem(Other(id)).isEmpty()) {
        // One chord cannot do two things; the shortcut that had it first keeps it.
        m_deps.Shortcuts.Unregister(int(id));
        problem =
            QStringLiteral("%1 is already the shortcut for %2.").arg(keys, Caption(Other(id)));
    } else {
        problem = m_deps.Shortcuts.Register(int(id), keys);
    }
    (id == ShortcutId::StopTalking ? m_stopProblem : m_muteProblem) = problem;
    return problem;
}

void ExtrasController::Changed() const {
    if (m_changed) m_changed();
}

}  // namespace parlovox::extraoptions
