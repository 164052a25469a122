#pragma once

#include "charserver/charfile/CharacterData.h"

namespace parlovox::platform::desktop {

/// The character file's mouth overlay for one of the speech engine's mouth shapes, given as
/// the shape's number in the speech engine's order (Closed 0, Narrow 1, Medium 2, Wide 3,
/// WideOpen 4; pass int(shape)). The overlays group sounds by how the lips look:
/// - Closed (pauses, p b m) -> MouthClosed (0);
/// - Narrow (o u w y, rounded lips) -> MouthNarrow (6, the rounded one);
/// - Medium (most consonants) -> MouthWide2 (2, alveolar and velar consonants);
/// - Wide (i e j, spread lips) -> MouthWide1 (1, i and similar);
/// - WideOpen (a and similar) -> MouthWide4 (4, the widest).
/// Any other number gives MouthClosed.
[[nodiscard]] constexpr int SpeechMouthToFileMouth(int speechShape) {
    switch (speechShape) {
        case 1:
            return charfile::MouthNarrow;
        case 2:
            return charfile::MouthWide2;
        case 3:
            return charfile::MouthWide1;
        case 4:
            return charfile::MouthWide4;
        default:
            return charfile::MouthClosed;
    }
}

}  // namespace parlovox::platform::desktop
