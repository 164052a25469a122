#pragma once

#include <QString>

namespace parlovox::updater {

/// The version this program carries, "major.minor.patch" in decimal without leading zeros.
/// The numbers come from the build, the same place that gives Parlovox its version.
[[nodiscard]] inline QString OwnVersion() {
    return QString::number(PARLOVOX_VERSION_MAJOR) + QLatin1Char('.') +
           QString::number(PARLOVOX_VERSION_MINOR) + QLatin1Char('.') +
           QString::number(PARLOVOX_VERSION_PATCH);
}

}  // namespace parlovox::updater
