#pragma once

#include "charserver/charfile/CharacterData.h"

#include <QByteArray>
#include <QString>

namespace parlovox::platform::charfile {

/// The largest character file read. Real ones are a few megabytes (the largest the program
/// ships has 1.3 MB); anything far larger is refused before a byte of it is read, since it is
/// read whole, on the thread of the windows.
inline constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;

/// Reads a whole character file (the single-file format) into its model. Every offset, size
/// and count is checked against the file before it is used; images are kept as stored and
/// decoded only when drawn. Throws CharFileError with one clear message when the bytes are not
/// a character file, are the old compound-file variant (unsupported), or are damaged.
[[nodiscard]] CharacterData ReadCharacter(const QByteArray& file);

/// Reads the file at a path; throws CharFileError also when it cannot be opened, is not a
/// regular file (a pipe, a device, a folder; links are followed) or is larger than
/// MaxFileSize. It never waits for a writer or reads more than MaxFileSize bytes.
[[nodiscard]] CharacterData ReadCharacterFile(const QString& path);

}  // namespace parlovox::platform::charfile
