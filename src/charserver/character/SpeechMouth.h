#pragma once

#include "charserver/charfile/CharacterData.h"

namespace parlovox::platform::desktop {

/// The character file's mouth overlay for a speech engine's mouth shape, given as its number
/// (pass int(shape)): the engines name the file's seven shapes with the file's own numbers.
/// Any other number gives MouthClosed.
[[nodiscard]] constexpr int SpeechMouthToFileMouth(int speechShape) {
    return speechShape >= 0 && speechShape < charfile::MouthShapeCount ? speechShape
                                                                       : charfile::MouthClosed;
}

}  // namespace parlovox::platform::desktop
