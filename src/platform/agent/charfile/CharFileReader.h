#pragma once

#include "platform/agent/charfile/CharacterData.h"

#include <QByteArray>
#include <QString>

namespace parlovox::platform::charfile {

/// The largest character file read; real ones are a few megabytes.
inline constexpr qint64 MaxFileSize = qint64(512) * 1024 * 1024;

/// Reads a whole character file (the single-file format) into its model. Every offset, size
/// and count is checked against the file before it is used; images are kept as stored and
/// decoded only when drawn. Throws CharFileError with one clear message when the bytes are not
/// a character file, are the old compound-file variant (unsupported), or are damaged.
[[nodiscard]] CharacterData ReadCharacter(const QByteArray& file);

/// Reads the file at a path; throws CharFileError also when it cannot be opened or is larger
/// than MaxFileSize.
[[nodiscard]] CharacterData ReadCharacterFile(const QString& path);

}  // namespace parlovox::platform::charfile
