#include "platform/messenger/MessengerChoice.h"

namespace parlovox::platform {

using namespace Qt::StringLiterals;

MessengerChoice ChooseMessenger(QStringList& arguments, bool pidginOnBus) {
    const QString prefix = u"--messenger="_s;
    QString asked;
    for (qsizetype i = arguments.size() - 1; i >= 0; --i) {
        if (!arguments[i].startsWith(prefix)) continue;
        if (asked.isEmpty()) asked = arguments[i].mid(prefix.size()).toLower();
        arguments.removeAt(i);
    }
    QString unknown;
    if (!asked.isEmpty() && asked != u"pidgin" && asked != u"demo") {
        unknown = u"Unknown messenger \"%1\" (use pidgin or demo). "_s.arg(asked);
        asked.clear();
    }
    if (asked == u"pidgin" && !pidginOnBus)
        return {MessengerKind::Pidgin,
                unknown +
                    u"Pidgin is not running on this session's bus: its service "
                    u"im.pidgin.purple.PurpleService is not on the D-Bus session bus at "
                    u"DBUS_SESSION_BUS_ADDRESS. Start Pidgin first in this desktop session (from "
                    u"the applications menu, or \"pidgin &\" in a terminal of this session), "
                    u"then start Parlovox again (--messenger=demo shows the built-in demo)."_s};
    if (asked == u"pidgin")
        return {MessengerKind::Pidgin, unknown +
                                           u"Parlovox reads Pidgin's conversations "
                                           u"(--messenger=demo shows the built-in demo)."_s};
    if (asked == u"demo")
        return {MessengerKind::Demo, unknown +
                                         u"Parlovox shows its built-in demo "
                                         u"(--messenger=pidgin reads Pidgin)."_s};
    if (pidginOnBus)
        return {MessengerKind::Pidgin, unknown +
                                           u"Pidgin is running: Parlovox reads its conversations "
                                           u"(--messenger=demo shows the built-in demo)."_s};
    return {MessengerKind::Demo,
            unknown +
                u"Pidgin is not running: Parlovox shows its built-in demo (start Pidgin "
                u"first, or use --messenger=pidgin)."_s};
}

}  // namespace parlovox::platform
