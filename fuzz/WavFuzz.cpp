// Fuzz target of the WAV decoder: any bytes must either decode to a mono or stereo sound of a
// size bounded by the input, or fail with PlatformError, without a crash, a hang or a leak.

#include "charserver/audio/WavDecoder.h"
#include "platform/PlatformError.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const parlovox::audio::DecodedSound sound = parlovox::audio::DecodeWav(bytes);
        if (sound.Channels < 1 || sound.Channels > 2 ||
            sound.Samples.size() % std::size_t(sound.Channels) != 0 ||
            sound.Samples.size() > 2 * size + 4096)
            std::abort();
    } catch (const parlovox::platform::PlatformError&) {
    }
    return 0;
}
