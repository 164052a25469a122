// The main loop PulseAudio's library runs on, driven through the library's own interface as the
// library drives it: descriptors, timers and deferred work run on the Qt event loop (or alone
// in RunUntil), events freed inside their own callbacks are safe, and every destroy callback
// runs once.

#include "charserver/audio/pulse/PulseLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <pulse/mainloop-api.h>
#include <pulse/timeval.h>

#include <gtest/gtest.h>

#include <string>

#include <sys/socket.h>
#include <unistd.h>

namespace parlovox::audio {
namespace {

constexpr int kDeadlineMs = 5000;

/// Runs the event loop until `done`, or the deadline; whether it is done.
template <typename Done>
bool RunEventsUntil(Done done) {
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

/// Wall-clock time `ms` from now, as the library gives it to a loop that is not its own.
timeval In(int ms) {
    timeval due{};
    pa_gettimeofday(&due);
    pa_timeval_add(&due, pa_usec_t(ms) * PA_USEC_PER_MSEC);
    return due;
}

/// A connected pair of sockets, closed at the end.
struct SocketPair {
    int Fds[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, Fds), 0); }
    ~SocketPair() {
        ::close(Fds[0]);
        ::close(Fds[1]);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;
};

/// What the callbacks saw.
struct Seen {
    pa_mainloop_api* Api = nullptr;
    std::string Order;
    int Destroyed = 0;
    int Runs = 0;
    pa_io_event_flags_t Flags = PA_IO_EVENT_NULL;
};

TEST(PulseLoop, ADescriptorIsWatchedOnTheEventLoopAndMayBeFreedInsideItsOwnCallback) {
    SocketPair pair;
    Seen seen;
    {
        PulseLoop loop;
        seen.Api = loop.Api();
        pa_io_event* const io = seen.Api->io_new(
            seen.Api, pair.Fds[0], PA_IO_EVENT_INPUT,
            [](pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t flags,
               void* data) {
                auto& seen = *static_cast<Seen*>(data);
                char byte = 0;
                ASSERT_EQ(::read(fd, &byte, 1), 1);
                seen.Order += byte;
                seen.Flags = flags;
                // The second byte frees the event from inside its own callback.
                if (byte == 'b') api->io_free(event);
            },
            &seen);
        seen.Api->io_set_destroy(io, [](pa_mainloop_api*, pa_io_event*, void* data) {
            ++static_cast<Seen*>(data)->Destroyed;
        });

        ASSERT_EQ(::write(pair.Fds[1], "a", 1), 1);
        ASSERT_TRUE(RunEventsUntil([&] { return seen.Order == "a"; }));
        EXPECT_EQ(seen.Flags & PA_IO_EVENT_INPUT, PA_IO_EVENT_INPUT);

        // Disabled, a readable descriptor is left alone until enabled again.
        seen.Api->io_enable(io, PA_IO_EVENT_NULL);
        ASSERT_EQ(::write(pair.Fds[1], "b", 1), 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(seen.Order, "a");
        seen.Api->io_enable(io, PA_IO_EVENT_INPUT);
        ASSERT_TRUE(RunEventsUntil([&] { return seen.Order == "ab"; }));

        // Freed: nothing more comes, and its destroy callback has run once.
        ASSERT_EQ(::write(pair.Fds[1], "c", 1), 1);
        ASSERT_TRUE(RunEventsUntil([&] { return seen.Destroyed == 1; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(seen.Order, "ab");
    }
    EXPECT_EQ(seen.Destroyed, 1);
}

TEST(PulseLoop, TimersRunInTheOrderTheyAreDueAndOnceEach) {
    Seen seen;
    PulseLoop loop;
    seen.Api = loop.Api();
    const auto add = [&](int ms, pa_time_event_cb_t callback) {
        const timeval due = In(ms);
        return seen.Api->time_new(seen.Api, &due, callback, &seen);
    };
    // Far enough apart that a loop held up by a busy machine still sees them in this order.
    pa_time_event* const late =
        add(400, [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            static_cast<Seen*>(data)->Order += 'L';
        });
    add(20, [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
        static_cast<Seen*>(data)->Order += 'E';
    });
    pa_time_event* const dropped =
        add(10, [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            static_cast<Seen*>(data)->Order += 'X';
        });
    pa_time_event* const disabled =
        add(10, [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            static_cast<Seen*>(data)->Order += 'D';
        });
    // One that sets itself again runs again.
    add(5, [](pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data) {
        auto& seen = *static_cast<Seen*>(data);
        seen.Order += 'R';
        if (++seen.Runs < 2) {
            const timeval due = In(30);
            api->time_restart(event, &due);
        }
    });
    seen.Api->time_free(dropped);
    seen.Api->time_restart(disabled, nullptr);
    const timeval sooner = In(200);
    seen.Api->time_restart(late, &sooner);

    ASSERT_TRUE(RunEventsUntil([&] { return seen.Order.size() == 4; }));
    EXPECT_EQ(seen.Order, "RERL");
}

TEST(PulseLoop, DeferredWorkRunsWhileEnabledOnTheNextPassOrAtOnceWithIterate) {
    Seen seen;
    PulseLoop loop;
    seen.Api = loop.Api();
    // It runs three times, then turns itself off.
    pa_defer_event* const defer = seen.Api->defer_new(
        seen.Api,
        [](pa_mainloop_api* api, pa_defer_event* event, void* data) {
            auto& seen = *static_cast<Seen*>(data);
            if (++seen.Runs % 3 == 0) api->defer_enable(event, 0);
        },
        &seen);
    loop.Iterate();
    EXPECT_EQ(seen.Runs, 3);

    // Enabled from outside the library's callbacks: the event loop's next pass runs it.
    seen.Api->defer_enable(defer, 1);
    ASSERT_TRUE(RunEventsUntil([&] { return seen.Runs == 6; }));

    seen.Api->defer_set_destroy(defer, [](pa_mainloop_api*, pa_defer_event*, void* data) {
        ++static_cast<Seen*>(data)->Destroyed;
    });
    seen.Api->defer_free(defer);
    EXPECT_EQ(seen.Destroyed, 1);
    EXPECT_EQ(seen.Runs, 6);
}

TEST(PulseLoop, RunUntilRunsTheLibraryAloneUntilDoneOrTheDeadline) {
    SocketPair pair;
    Seen seen;
    PulseLoop loop;
    seen.Api = loop.Api();
    seen.Api->io_new(
        seen.Api, pair.Fds[0], PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* data) {
            char byte = 0;
            if (::read(fd, &byte, 1) == 1) static_cast<Seen*>(data)->Order += byte;
        },
        &seen);
    const timeval due = In(10);
    seen.Api->time_new(
        seen.Api, &due,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            static_cast<Seen*>(data)->Order += 'T';
        },
        &seen);
    ASSERT_EQ(::write(pair.Fds[1], "a", 1), 1);
    EXPECT_TRUE(loop.RunUntil([&] { return seen.Order == "aT"; }, kDeadlineMs));
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 20));
}

}  // namespace
}  // namespace parlovox::audio
