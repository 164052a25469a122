#pragma once

// How quickly a program's main loop reacts, asked the way a window manager asks whether a
// program still responds: the _NET_WM_PING client message, which Qt answers from the main
// thread's event loop. The answer goes to the root window, where this probe listens.

#include <QByteArray>

#include <memory>
#include <optional>

struct xcb_connection_t;

namespace parlovox::test {

class MainLoopProbe {
public:
    explicit MainLoopProbe(const QByteArray& display);
    ~MainLoopProbe();
    MainLoopProbe(const MainLoopProbe&) = delete;
    MainLoopProbe& operator=(const MainLoopProbe&) = delete;

    [[nodiscard]] bool Connected() const { return connection_ != nullptr; }
    /// Pings a top-level window and waits for its answer: the milliseconds it took, or nothing
    /// when none came within `timeoutMs`.
    [[nodiscard]] std::optional<double> Ping(quint32 window, int timeoutMs);

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    quint32 root_ = 0;
    quint32 protocols_ = 0;
    quint32 ping_ = 0;
    quint32 stamp_ = 0;
};

}  // namespace parlovox::test
