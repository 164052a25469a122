#pragma once

#include <QStringList>

namespace parlovox::app {

/// The character files ("*.acs", any letter case) of a folder, sorted without regard to case.
[[nodiscard]] QStringList ListCharacterFiles(const QString& folder);

/// The sound-scheme folders of a folder: plain folders only (hidden ones do not count),
/// sorted by name.
[[nodiscard]] QStringList ListSoundSchemes(const QString& folder);

/// Whether a name can only ever be one entry directly inside a folder: not empty, and with no
/// path separator, no "..", and no NUL that would cut the path short. Character, picture and
/// sound-scheme names come from stored settings and from servers, so every path built from
/// one is checked with this first.
[[nodiscard]] bool IsPlainFileName(const QString& name);

[[nodiscard]] bool FolderExists(const QString& folder);
[[nodiscard]] bool FileExists(const QString& path);

}  // namespace parlovox::app
