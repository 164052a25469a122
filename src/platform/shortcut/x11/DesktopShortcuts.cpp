#include "platform/shortcut/x11/DesktopShortcuts.h"

#include "platform/shortcut/null/NullGlobalShortcuts.h"
#include "platform/shortcut/x11/X11GlobalShortcuts.h"

#include <QGuiApplication>

namespace parlovox::platform {

namespace {

/// A Wayland session: an X connection there is XWayland's, whose grabs see only the keys
/// typed into other X programs.
bool WaylandSession() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

std::unique_ptr<GlobalShortcuts> MakeDesktopShortcuts() {
    const auto* application = qGuiApp;
    if (application != nullptr && QGuiApplication::platformName() == QLatin1String("xcb") &&
        !WaylandSession()) {
        auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr && x11->connection() != nullptr)
            return std::make_unique<X11GlobalShortcuts>(x11->connection());
    }
    return std::make_unique<NullGlobalShortcuts>();
}

}  // namespace parlovox::platform
