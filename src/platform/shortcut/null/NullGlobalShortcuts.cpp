#include "platform/shortcut/null/NullGlobalShortcuts.h"

#include <QCoreApplication>

namespace parlovox::platform {

QString NullGlobalShortcuts::Register(int, const QString& keys) {
    // Registering nothing cannot fail.
    if (keys.trimmed().isEmpty()) return {};
    return QCoreApplication::translate(
        "parlovox::platform",
        "Global shortcuts need an X11 desktop session (or, in a Wayland session, Parlovox "
        "running through XWayland, as it does unless QT_QPA_PLATFORM says otherwise).");
}

}  // namespace parlovox::platform
