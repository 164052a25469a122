#include "support/MainLoopProbe.h"

#include <QElapsedTimer>

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace parlovox::test {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

void MainLoopProbe::Disconnect::operator()(xcb_connection_t* connection) const {
    xcb_disconnect(connection);
}

MainLoopProbe::MainLoopProbe(const QByteArray& display) {
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    connection_.reset(connection);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    protocols_ = Atom(connection, "WM_PROTOCOLS");
    ping_ = Atom(connection, "_NET_WM_PING");
    // The answers are sent to the root window, for the clients that follow its structure (and
    // for the window manager).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

MainLoopProbe::~MainLoopProbe() = default;

std::optional<double> MainLoopProbe::Ping(quint32 window, int timeoutMs) {
    if (!connection_) return std::nullopt;
    xcb_connection_t* const connection = connection_.get();
    xcb_client_message_event_t ping{};
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = window;
    ping.type = protocols_;
    ping.data.data32[0] = ping_;
    ping.data.data32[1] = ++stamp_;
    ping.data.data32[2] = window;
    QElapsedTimer clock;
    clock.start();
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&ping));
    xcb_flush(connection);
    pollfd input{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!clock.hasExpired(timeoutMs)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            bool answered = false;
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                answered = message->type == protocols_ && message->data.data32[0] == ping_ &&
                           message->data.data32[1] == stamp_;
            }
            std::free(event);
            if (answered) return clock.nsecsElapsed() / 1e6;
        }
        if (xcb_connection_has_error(connection) != 0) return std::nullopt;
        input.revents = 0;
        poll(&input, 1, static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed())));
    }
    return std::nullopt;
}

}  // namespace parlovox::test
