// Finding a client's window on a real X server (Xvfb, started and stopped by the test) by the
// client's process id and the window title.

#include "platform/messenger/purple/x11/X11ClientWindows.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace parlovox::platform::purple;
using namespace Qt::StringLiterals;

class X11ClientWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty())
            GTEST_SKIP() << "needs Xvfb (scripts/setup.sh installs it)";
        // Xvfb picks a free display and writes its number to the given descriptor.
        server_.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"800x600x24"_s,
                                  u"-nolisten"_s, u"tcp"_s});
        QByteArray number;
        while (!number.contains('\n') && server_.waitForReadyRead(10000))
            number += server_.readAllStandardOutput();
        ASSERT_FALSE(number.trimmed().isEmpty()) << "Xvfb did not start";
        display_ = ":" + number.trimmed();
        connection_ = xcb_connect(display_.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection_), 0);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    void TearDown() override {
        if (connection_ != nullptr) xcb_disconnect(connection_);
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) server_.kill();
            server_.waitForFinished(1000);
        }
    }

    xcb_atom_t Atom(const char* name) {
        const auto cookie = xcb_intern_atom(connection_, 0, quint16(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }
    /// A top-level window of a client, as a toolkit makes it.
    xcb_window_t Window(quint32 pid, const QByteArray& title, qint16 x, qint16 y, bool mapped) {
        const xcb_window_t id = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id, root_, x, y, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, Atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, Atom("_NET_WM_NAME"),
                            Atom("UTF8_STRING"), 8, quint32(title.size()), title.constData());
        if (mapped) xcb_map_window(connection_, id);
        Sync();
        return id;
    }
    void SetRole(xcb_window_t window, const QByteArray& role) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("WM_WINDOW_ROLE"),
                            XCB_ATOM_STRING, 8, quint32(role.size()), role.constData());
        Sync();
    }
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    QProcess server_;
    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

TEST_F(X11ClientWindowsTest, ListsTheWindowsOfTheProcessThatMayHoldConversations) {
    constexpr quint32 kPid = 4242;
    Window(kPid, "Bob Builder", 30, 40, true);
    const xcb_window_t tabbed = Window(kPid, "Carol \xe2\x98\xba", 70, 80, false);
    SetRole(tabbed, "conversation");
    SetRole(Window(kPid, "Buddy List", 0, 0, true), "buddy_list");
    Window(kPid + 1, "Ann", 50, 60, true);
    const X11ClientWindows windows(display_);
    ASSERT_TRUE(windows.Connected());

    const ClientDesktop desktop = windows.Look(kPid);
    ASSERT_TRUE(desktop.Screen);
    EXPECT_EQ(desktop.Screen->Width, 800);
    EXPECT_EQ(desktop.Screen->Height, 600);
    ASSERT_EQ(desktop.Windows.size(), 2);
    const ClientWindow& bob = desktop.Windows[0];
    EXPECT_EQ(bob.Title, u"Bob Builder"_s);
    EXPECT_EQ(bob.Rect.Left, 30);
    EXPECT_EQ(bob.Rect.Top, 40);
    EXPECT_EQ(bob.Rect.Width, 200);
    EXPECT_EQ(bob.Rect.Height, 100);
    EXPECT_FALSE(bob.Rect.Minimised);
    EXPECT_FALSE(bob.Conversation);  // no role: it may hold one, but says nothing
    const ClientWindow& carol = desktop.Windows[1];
    EXPECT_EQ(carol.Id, tabbed);
    EXPECT_EQ(carol.Title, u"Carol \u263A"_s);
    EXPECT_TRUE(carol.Rect.Minimised);  // not mapped
    EXPECT_TRUE(carol.Conversation);
    EXPECT_TRUE(windows.Look(kPid + 2).Windows.isEmpty());
}

TEST_F(X11ClientWindowsTest, AWindowManagersClientListIsWhatCounts) {
    constexpr quint32 kPid = 77;
    Window(kPid, "Loose", 10, 10, true);
    const xcb_window_t managed = Window(kPid, "Managed", 20, 20, true);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, Atom("_NET_CLIENT_LIST"),
                        XCB_ATOM_WINDOW, 32, 1, &managed);
    Sync();
    const X11ClientWindows windows(display_);
    const ClientDesktop desktop = windows.Look(kPid);
    ASSERT_EQ(desktop.Windows.size(), 1);
    EXPECT_EQ(desktop.Windows[0].Title, u"Managed"_s);
}

TEST(X11ClientWindowsNoDisplayTest, WithoutAServerNothingIsFound) {
    const X11ClientWindows windows(":99999");
    EXPECT_FALSE(windows.Connected());
    const ClientDesktop desktop = windows.Look(1);
    EXPECT_TRUE(desktop.Windows.isEmpty());
    EXPECT_FALSE(desktop.Screen);
}

}  // namespace
