#pragma once

#include "app/ProgramSettings.h"

namespace parlovox::app {

/// The pages of the product web site that the program opens, below the site's address.
namespace WebPath {
inline const QString Home = QStringLiteral("/parlovox/");
inline const QString Download = QStringLiteral("/parlovox/download/");
inline const QString Characters = QStringLiteral("/parlovox/download/d_characters.html");
inline const QString Languages = QStringLiteral("/parlovox/download/langauges.html");
inline const QString HelpIndex = QStringLiteral("/parlovox/help/");
inline const QString Tips = QStringLiteral("/parlovox/help/tips.html");
inline const QString TellAFriend = QStringLiteral("/parlovox/sendmail/");
inline const QString SigninHelp = QStringLiteral("/parlovox/help/signin.html");
inline const QString LiveDemo = QStringLiteral("/parlovox/help/livedemo.html");
inline const QString EmoticonHelp = QStringLiteral("/parlovox/help/emoticons.html");
inline const QString MatchupHelp = QStringLiteral("/parlovox/help/matchup.html");
}  // namespace WebPath

}  // namespace parlovox::app
