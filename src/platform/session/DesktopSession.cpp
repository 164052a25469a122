#include "platform/session/DesktopSession.h"

namespace parlovox::platform {

bool IsWaylandSession(const QProcessEnvironment& environment) {
    return environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland") ||
           !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

QByteArray QtPlatformFor(const QProcessEnvironment& environment) {
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) return {};
    if (!IsWaylandSession(environment)) return {};
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty()) return {};
    return QByteArrayLiteral("xcb");
}

}  // namespace parlovox::platform
