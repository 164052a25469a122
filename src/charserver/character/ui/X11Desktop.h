#pragma once

#include <QWidget>

namespace parlovox::platform::desktop {

// What Qt does not say about the X11 desktop. Off X11 (offscreen, Wayland) these do nothing
// and report nothing.

/// Whether a compositing manager runs on the program's X display: it owns the _NET_WM_CM_S0
/// selection. False off X11, where the character window is shaped by a mask alone.
[[nodiscard]] bool CompositorActive();

/// Asks task bars and pagers to leave a top-level window out (_NET_WM_STATE_SKIP_TASKBAR and
/// _NET_WM_STATE_SKIP_PAGER). Call before the window is first shown: the states of a window
/// are read from it when it is mapped, and Qt keeps states it finds there.
void LeaveOutOfTaskBar(QWidget& window);

}  // namespace parlovox::platform::desktop
