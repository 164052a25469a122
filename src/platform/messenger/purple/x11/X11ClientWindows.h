#pragma once

#include "platform/messenger/purple/ScreenRect.h"

#include <QString>
#include <QtGlobal>

#include <optional>

struct xcb_connection_t;

namespace parlovox::platform::purple {

/// Finds a client's top-level windows on the X server by the client's process id and the
/// window title. libpurple publishes no geometry, but Pidgin shows each conversation window
/// titled with the active conversation's title. It has a connection of its own to the
/// display named in DISPLAY; without one (Wayland only, a terminal client) it finds nothing.
class X11ClientWindows {
public:
    explicit X11ClientWindows(const QByteArray& display = {});
    ~X11ClientWindows();
    X11ClientWindows(const X11ClientWindows&) = delete;
    X11ClientWindows& operator=(const X11ClientWindows&) = delete;

    [[nodiscard]] bool Connected() const { return connection_ != nullptr; }
    /// The window of the process whose title is exactly the given one; the managed client
    /// list (_NET_CLIENT_LIST) is searched when a window manager keeps one, the root's
    /// children otherwise.
    [[nodiscard]] std::optional<ScreenRect> Find(quint32 pid, const QString& title) const;

private:
    xcb_connection_t* connection_ = nullptr;
};

}  // namespace parlovox::platform::purple
