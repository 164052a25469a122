#include "platform/messenger/purple/x11/X11ClientWindows.h"

#include <xcb/xcb.h>

#include <QList>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace parlovox::platform::purple {
namespace {

struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type) {
    if (property == XCB_ATOM_NONE) return nullptr;
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr));
}

QByteArray Text(const Reply<xcb_get_property_reply_t>& property) {
    if (!property || property->format != 8) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
}

}  // namespace

X11ClientWindows::X11ClientWindows(const QByteArray& display) {
    xcb_connection_t* connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
}

X11ClientWindows::~X11ClientWindows() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

ClientDesktop X11ClientWindows::Look(quint32 pid) const {
    ClientDesktop desktop;
    if (connection_ == nullptr) return desktop;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    if (const Reply<xcb_get_geometry_reply_t> screen(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root), nullptr));
        screen) {
        desktop.Screen = ScreenRect{0, 0, screen->width, screen->height, false};
    }
    const xcb_atom_t clientList = Atom(connection_, "_NET_CLIENT_LIST");
    const xcb_atom_t wmPid = Atom(connection_, "_NET_WM_PID");
    const xcb_atom_t wmName = Atom(connection_, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(connection_, "UTF8_STRING");
    const xcb_atom_t wmState = Atom(connection_, "_NET_WM_STATE");
    const xcb_atom_t hidden = Atom(connection_, "_NET_WM_STATE_HIDDEN");
    const xcb_atom_t role = Atom(connection_, "WM_WINDOW_ROLE");
    if (wmPid == XCB_ATOM_NONE) return desktop;  // nobody has set a pid on any window

    QList<xcb_window_t> candidates;
    if (const auto list = Property(connection_, root, clientList, XCB_ATOM_WINDOW);
        list && list->format == 32 && xcb_get_property_value_length(list.get()) > 0) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        candidates = QList<xcb_window_t>(ids, ids + xcb_get_property_value_length(list.get()) / 4);
    } else if (const Reply<xcb_query_tree_reply_t> tree(
                   xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr));
               tree) {
        const xcb_window_t* ids = xcb_query_tree_children(tree.get());
        candidates = QList<xcb_window_t>(ids, ids + xcb_query_tree_children_length(tree.get()));
    }
    for (const xcb_window_t window : std::as_const(candidates)) {
        const auto owner = Property(connection_, window, wmPid, XCB_ATOM_CARDINAL);
        if (!owner || owner->format != 32 || xcb_get_property_value_length(owner.get()) < 4 ||
            *static_cast<const quint32*>(xcb_get_property_value(owner.get())) != pid)
            continue;
        // The client's other windows (its buddy list, dialogs) carry roles of their own.
        const QByteArray roleName = Text(Property(connection_, window, role, XCB_ATOM_STRING));
        if (!roleName.isEmpty() && roleName != "conversation") continue;
        auto name = Property(connection_, window, wmName, utf8);
        if (!name || xcb_get_property_value_length(name.get()) == 0)
            name = Property(connection_, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);

        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root, 0, 0), nullptr));
        const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr));
        if (!geometry || !origin) continue;
        ClientWindow found;
        found.Id = window;
        found.Title = QString::fromUtf8(Text(name));
        found.Conversation = roleName == "conversation";
        found.Rect =
            ScreenRect{origin->dst_x, origin->dst_y, geometry->width, geometry->height, false};
        found.Rect.Minimised = attributes && attributes->map_state != XCB_MAP_STATE_VIEWABLE;
        if (const auto states = Property(connection_, window, wmState, XCB_ATOM_ATOM);
            states && states->format == 32 && hidden != XCB_ATOM_NONE) {
            const auto* atoms =
                static_cast<const xcb_atom_t*>(xcb_get_property_value(states.get()));
            for (int i = 0; i < xcb_get_property_value_length(states.get()) / 4; ++i)
                if (atoms[i] == hidden) found.Rect.Minimised = true;
        }
        desktop.Windows << found;
    }
    return desktop;
}

}  // namespace parlovox::platform::purple
