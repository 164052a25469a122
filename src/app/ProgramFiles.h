#pragma once

#include <QString>

namespace parlovox::app {

/// Files the program starts from its own folder. The names are part of the program folder's
/// layout, which other tools and the installers rely on, so they stay as they are.
namespace ProgramFile {
inline const QString Updater = QStringLiteral("updater.exe");
inline const QString AgentInstaller = QStringLiteral("MSAGENT.exe");
inline const QString SpeechInstaller = QStringLiteral("tv_enua.exe");
}  // namespace ProgramFile

/// "major.minor.revision" of this build, each number without leading zeros.
inline QString ProgramVersion() {
    return QString::number(PARLOVOX_VERSION_MAJOR) + QLatin1Char('.') +
           QString::number(PARLOVOX_VERSION_MINOR) + QLatin1Char('.') +
           QString::number(PARLOVOX_VERSION_PATCH);
}

}  // namespace parlovox::app
