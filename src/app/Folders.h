#pragma once

#include <QStringList>

namespace parlovox::app {

/// The character files ("*.acs", any letter case) of a folder, sorted without regard to case.
[[nodiscard]] QStringList ListCharacterFiles(const QString& folder);

/// The sound-scheme folders of a folder: plain folders only (hidden ones do not count),
/// sorted by name.
[[nodiscard]] QStringList ListSoundSchemes(const QString& folder);

[[nodiscard]] bool FolderExists(const QString& folder);
[[nodiscard]] bool FileExists(const QString& path);

}  // namespace parlovox::app
