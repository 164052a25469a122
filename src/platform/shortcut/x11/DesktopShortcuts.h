#pragma once

#include "platform/shortcut/GlobalShortcuts.h"

#include <memory>

namespace parlovox::platform {

/// The global shortcuts of this desktop session: grabs on the X server where the program runs
/// on X11, else the null shortcuts that refuse every chord with the reason. Needs the Qt GUI
/// application object.
[[nodiscard]] std::unique_ptr<GlobalShortcuts> MakeDesktopShortcuts();

}  // namespace parlovox::platform
