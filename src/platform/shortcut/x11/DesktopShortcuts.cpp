#include "platform/shortcut/x11/DesktopShortcuts.h"

#include "platform/shortcut/null/NullGlobalShortcuts.h"
#include "platform/shortcut/x11/X11GlobalShortcuts.h"

#include "platform/session/DesktopSession.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcessEnvironment>

namespace parlovox::platform {

std::unique_ptr<GlobalShortcuts> MakeDesktopShortcuts() {
    const auto* application = qGuiApp;
    if (application != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
        // In a Wayland session the X server is XWayland: its grabs see the keys typed into X11
        // programs (Pidgin, Parlovox itself) and not those typed into the others.
        const QString limits =
            IsWaylandSession(QProcessEnvironment::systemEnvironment())
                ? QCoreApplication::translate(
                      "parlovox::platform",
                      "In this Wayland session the shortcuts work while Parlovox, Pidgin or "
                      "another X11 program has the keyboard, not in other programs.")
                : QString();
        if (x11 != nullptr && x11->connection() != nullptr)
            return std::make_unique<X11GlobalShortcuts>(x11->connection(), limits);
    }
    return std::make_unique<NullGlobalShortcuts>();
}

}  // namespace parlovox::platform
