#include "charserver/character/ui/X11Desktop.h"

#include <QGuiApplication>
#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace parlovox::platform::desktop {

namespace {

struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

/// Qt's connection to the X server; nullptr off X11.
xcb_connection_t* Connection() {
    const auto* application = qGuiApp;
    if (application == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

/// The atom of a name; XCB_ATOM_NONE when it does not exist and create is false.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name, bool create) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, create ? 0 : 1, quint16(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

bool CompositorActive() {
    xcb_connection_t* const connection = Connection();
    if (connection == nullptr) return false;
    // Only a compositor that ran once makes the atom; without it nobody owns the selection.
    const xcb_atom_t selection = Atom(connection, "_NET_WM_CM_S0", false);
    if (selection == XCB_ATOM_NONE) return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void LeaveOutOfTaskBar(QWidget& window) {
    xcb_connection_t* const connection = Connection();
    if (connection == nullptr) return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t property = Atom(connection, "_NET_WM_STATE", true);
    const QList<xcb_atom_t> states = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR", true),
                                      Atom(connection, "_NET_WM_STATE_SKIP_PAGER", true)};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, property, XCB_ATOM_ATOM, 32,
                        quint32(states.size()), states.constData());
    xcb_flush(connection);
}

}  // namespace parlovox::platform::desktop
