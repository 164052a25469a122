#pragma once

#include "platform/messenger/purple/ConversationPlaces.h"

#include <QString>
#include <QtGlobal>

struct xcb_connection_t;

namespace parlovox::platform::purple {

/// Finds a client's top-level windows on the X server by the client's process id. libpurple
/// publishes no geometry, but Pidgin shows each conversation window titled with the active
/// conversation's title (ConversationPlaces makes use of it). It has a connection of its own to
/// the display named in DISPLAY; without one (Wayland only, a terminal client) it finds nothing.
class X11ClientWindows {
public:
    explicit X11ClientWindows(const QByteArray& display = {});
    ~X11ClientWindows();
    X11ClientWindows(const X11ClientWindows&) = delete;
    X11ClientWindows& operator=(const X11ClientWindows&) = delete;

    [[nodiscard]] bool Connected() const { return connection_ != nullptr; }
    /// The process's windows that may hold conversations (those whose role is "conversation",
    /// and those without a role), where they stand, and the screen. The managed client list
    /// (_NET_CLIENT_LIST) is searched when a window manager keeps one, the root's children
    /// otherwise.
    [[nodiscard]] ClientDesktop Look(quint32 pid) const;

private:
    xcb_connection_t* connection_ = nullptr;
};

}  // namespace parlovox::platform::purple
