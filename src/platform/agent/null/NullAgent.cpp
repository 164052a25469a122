#include "platform/agent/null/NullAgent.h"

#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/CharFileReader.h"
#include "platform/PlatformError.h"

namespace parlovox::platform {

namespace {

// Characters are loaded speaking US English: their name is the one stored for it.
constexpr quint16 UsEnglish = 0x0409;

}  // namespace

QString NullAgent::NameOfFile(const QString& filePath) const {
    return CharacterOfFile(filePath).Name;
}

StateAgent::FileCharacter NullAgent::CharacterOfFile(const QString& filePath) const {
    try {
        const charfile::CharacterData character = charfile::ReadCharacterFile(filePath);
        FileCharacter file{character.NameFor(UsEnglish), character.Width, character.Height, {}};
        if (character.Voice) {
            file.Voice = {character.Voice->Speed, character.Voice->Pitch, character.Voice->Gender,
                          character.Voice->Age};
        }
        return file;
    } catch (const charfile::CharFileError& error) {
        // What the user is told names neither the file nor the reason: the console does.
        qWarning("The character file %s cannot be loaded: %s", qUtf8Printable(filePath),
                 error.what());
        throw PlatformError(error.what());
    }
}

}  // namespace parlovox::platform
