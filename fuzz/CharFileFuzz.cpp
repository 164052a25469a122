// Fuzz target of the character-file reader: any bytes must either read or fail with
// CharFileError, and drawing what was read must do the same, without a crash, a hang or
// memory far beyond the input.

#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/CharFileReader.h"
#include "charserver/charfile/FrameComposer.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace cf = parlovox::platform::charfile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const cf::CharacterData character = cf::ReadCharacter(bytes);
        (void)character.NameFor(0x0409);
        (void)character.FindAnimation(u"RestPose");
        // Draw a bounded number of frames, each with a mouth that the frame may have.
        int drawn = 0;
        for (qsizetype a = 0; a < character.Animations.size() && drawn < 24; ++a) {
            const cf::Animation& animation = character.Animations[a];
            for (qsizetype f = 0; f < animation.Frames.size() && drawn < 24; ++f, ++drawn) {
                const int mouth = int((a + f) % (cf::MouthShapeCount + 1)) - 1;
                try {
                    (void)cf::ComposeFrame(character, a, f, mouth);
                } catch (const cf::CharFileError&) {
                    // A damaged image shows only when drawn.
                }
            }
        }
    } catch (const cf::CharFileError&) {
    }
    return 0;
}
