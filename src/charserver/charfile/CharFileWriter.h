#pragma once

#include "charserver/charfile/CharacterData.h"

#include <QByteArray>
#include <QString>

namespace parlovox::platform::charfile {

/// Writes a character model as a character file that ReadCharacter reads back. Images and
/// sounds are written as stored in the model (see MakeImage); an image without an outline gets
/// one computed from its pixels. The voice and balloon flag bits follow whether the model has a
/// voice and a balloon. Throws CharFileError when the model does not fit the format (a count
/// beyond its field, an animation without frames, an image that cannot be decoded).
[[nodiscard]] QByteArray WriteCharacter(const CharacterData& character);

/// Writes the file atomically; throws CharFileError when it cannot be written.
void WriteCharacterFile(const CharacterData& character, const QString& path);

}  // namespace parlovox::platform::charfile
