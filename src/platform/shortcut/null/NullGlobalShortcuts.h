#pragma once

#include "platform/shortcut/GlobalShortcuts.h"

namespace parlovox::platform {

/// The shortcuts of a session that cannot have any (no X11 display, Wayland, tests): every
/// chord is refused with the reason, and the handler never runs.
class NullGlobalShortcuts final : public GlobalShortcuts {
public:
    [[nodiscard]] QString Register(int id, const QString& keys) override;
    void Unregister(int) override {}
    void SetHandler(std::function<void(int id)>) override {}
};

}  // namespace parlovox::platform
