#pragma once

#include <QString>
#include <QStringList>

namespace parlovox::platform {

/// Which messenger client the program reads from.
enum class MessengerKind { Demo, Pidgin };

struct MessengerChoice {
    MessengerKind Kind = MessengerKind::Demo;
    /// What the user is told about the choice and how to make the other one.
    QString Notice;
};

/// Chooses the client: "--messenger=pidgin" or "--messenger=demo" on the command line wins (it
/// is taken out of the arguments, so that the rest, such as "/Min", reads as before);
/// otherwise Pidgin when its service is on the session bus, else the built-in demo. An
/// unknown value counts as no option and is named in the notice.
[[nodiscard]] MessengerChoice ChooseMessenger(QStringList& arguments, bool pidginOnBus);

}  // namespace parlovox::platform
