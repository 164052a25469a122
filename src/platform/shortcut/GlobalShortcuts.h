#pragma once

#include <QString>

#include <functional>

namespace parlovox::platform {

/// Keyboard shortcuts that work whichever window has the focus.
class GlobalShortcuts {
public:
    virtual ~GlobalShortcuts() = default;
    /// Registers one key chord under an id, written as QKeySequence's portable text
    /// ("Ctrl+Alt+S"); the id's previous chord is released first. "" registers nothing.
    /// Returns "" when it is registered, else a sentence for the user saying why not (taken by
    /// another program, not a key this desktop has, no X11 display, ...).
    [[nodiscard]] virtual QString Register(int id, const QString& keys) = 0;
    virtual void Unregister(int id) = 0;
    /// What runs (on the user-interface thread, never inside Register) when a registered
    /// chord is pressed.
    virtual void SetHandler(std::function<void(int id)> handler) = 0;
    /// Where registered shortcuts work, as a sentence for the user, on a desktop where they do
    /// not work in every window; "" where they do.
    [[nodiscard]] virtual QString Limits() const { return {}; }
};

}  // namespace parlovox::platform
