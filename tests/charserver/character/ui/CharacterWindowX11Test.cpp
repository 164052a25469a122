// The character window on a real X server: the shape lets clicks on transparent pixels through
// to the window below, and task bars are asked to leave the window out. Runs under xvfb-run (see
// tests/CMakeLists.txt); skips elsewhere.

#include "charserver/character/AnimationPlayer.h"
#include "charserver/character/ui/CharacterWindow.h"
#include "support/EventWaiter.h"
#include "support/TinyCharacter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace parlovox::platform::desktop {
namespace {

namespace cf = charfile;

/// A plain window that counts the presses it receives.
class Below : public QWidget {
public:
    Below() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    int Presses = 0;
    test::EventWaiter* Waiter = nullptr;

protected:
    void mousePressEvent(QMouseEvent*) override {
        ++Presses;
        if (Waiter != nullptr) Waiter->Poke();
    }
};

/// The top-level window the X server finds under a screen point, after moving the pointer
/// there: the window a click at that point goes to.
xcb_window_t WindowAt(xcb_connection_t* connection, QPoint point) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0, qint16(point.x()), qint16(point.y()));
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr),
        &std::free);
    return reply ? reply->child : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/// A window's property of atoms.
QList<xcb_atom_t> Property(xcb_connection_t* connection, WId window, const char* name) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window),
                                                Atom(connection, name), XCB_ATOM_ATOM, 0, 64),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32) return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

TEST(CharacterWindowX11, AClickOnATransparentPixelReachesTheWindowBelow) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const connection = x11 != nullptr ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || connection == nullptr)
        GTEST_SKIP() << "skipped: needs an X server (run through xvfb-run)";

    Below below;
    below.setGeometry(100, 100, 120, 100);
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));

    // The tiny character in a 40×30 frame: its rest pose covers only a few pixels at the
    // top-left, so (30, 20) is transparent and (1, 1) (the red bar) is opaque.
    cf::CharacterData character = test::TinyCharacter();
    character.Width = 40;
    character.Height = 30;
    CharacterWindow window(character);
    ASSERT_FALSE(window.IsTranslucent()) << "Xvfb runs no compositor";
    window.ShowFrame(0, 0, NoMouth);
    window.Move(QPoint(120, 120));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.raise();

    // Left out of task bars.
    EXPECT_TRUE(Property(connection, window.winId(), "_NET_WM_STATE")
                    .contains(Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")));
    EXPECT_TRUE(Property(connection, window.winId(), "_NET_WM_STATE")
                    .contains(Atom(connection, "_NET_WM_STATE_ABOVE")));

    const QPoint transparent = window.pos() + QPoint(30, 20);
    const QPoint opaque = window.pos() + QPoint(1, 1);
    // The same connection as Qt's: the server has seen the window's shape before it answers.
    EXPECT_EQ(WindowAt(connection, opaque), window.winId());
    EXPECT_EQ(WindowAt(connection, transparent), below.winId());

    // Real clicks, where a tool to make them is installed.
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) return;
    test::EventWaiter waiter;
    below.Waiter = &waiter;
    int menus = 0;
    QObject::connect(&window, &CharacterWindow::ContextMenuRequested, [&] {
        ++menus;
        waiter.Poke();
    });
    const auto rightClickAt = [&](QPoint point) {
        WindowAt(connection, point);
        QProcess::execute(xdotool, {QStringLiteral("click"), QStringLiteral("3")});
    };
    rightClickAt(transparent);
    EXPECT_TRUE(waiter.RunUntil([&] { return below.Presses == 1; }));
    rightClickAt(opaque);
    EXPECT_TRUE(waiter.RunUntil([&] { return menus == 1; }));
    EXPECT_EQ(below.Presses, 1);
}

}  // namespace
}  // namespace parlovox::platform::desktop
