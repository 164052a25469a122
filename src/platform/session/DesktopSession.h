#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

namespace parlovox::platform {

/// Whether the desktop session is a Wayland one (XDG_SESSION_TYPE or WAYLAND_DISPLAY says so).
[[nodiscard]] bool IsWaylandSession(const QProcessEnvironment& environment);

/// The Qt platform the programs ask for, "" to leave Qt's own choice. In a Wayland session a
/// program cannot place its windows, so characters could not stand beside a chat window:
/// where XWayland is there (DISPLAY is set) the X11 platform is used instead, unless the user
/// has chosen a platform (QT_QPA_PLATFORM).
[[nodiscard]] QByteArray QtPlatformFor(const QProcessEnvironment& environment);

}  // namespace parlovox::platform
