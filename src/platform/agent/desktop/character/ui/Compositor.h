#pragma once

namespace parlovox::platform::desktop {

/// Whether a compositing manager runs on the program's X display: it owns the _NET_WM_CM_S0
/// selection. False when the program does not run on X11 (offscreen, Wayland), where the
/// character window is shaped by a mask as without a compositor.
[[nodiscard]] bool CompositorActive();

}  // namespace parlovox::platform::desktop
