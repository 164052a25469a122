#include "platform/agent/desktop/character/ui/Compositor.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace parlovox::platform::desktop {

namespace {

struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

bool CompositorActive() {
    const auto* application = qGuiApp;
    if (application == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return false;
    xcb_connection_t* const connection = x11->connection();
    static constexpr char Selection[] = "_NET_WM_CM_S0";
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof Selection - 1, Selection), nullptr));
    // Only a compositor that ran once makes the atom; without it nobody owns the selection.
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace parlovox::platform::desktop
