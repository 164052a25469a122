// Which Qt platform the programs ask for in which desktop session.

#include "platform/session/DesktopSession.h"

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

TEST(DesktopSession, AWaylandSessionWithXWaylandRunsOnX11UnlessTheUserChose) {
    struct Case {
        const char* Name;
        QStringList Variables;  // NAME=value
        QByteArray Platform;
    };
    const Case cases[] = {
        {"X11 session", {u"DISPLAY=:0"_s, u"XDG_SESSION_TYPE=x11"_s}, {}},
        {"Wayland with XWayland", {u"DISPLAY=:0"_s, u"WAYLAND_DISPLAY=wayland-0"_s}, "xcb"},
        {"Wayland by session type", {u"DISPLAY=:1"_s, u"XDG_SESSION_TYPE=wayland"_s}, "xcb"},
        {"Wayland without XWayland", {u"WAYLAND_DISPLAY=wayland-0"_s}, {}},
        {"the user's choice",
         {u"DISPLAY=:0"_s, u"WAYLAND_DISPLAY=wayland-0"_s, u"QT_QPA_PLATFORM=wayland"_s},
         {}},
        {"no desktop", {}, {}},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        for (const QString& variable : c.Variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        EXPECT_EQ(QtPlatformFor(environment), c.Platform) << c.Name;
    }
}

}  // namespace
}  // namespace parlovox::platform
