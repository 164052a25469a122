// The default sound scheme the build synthesises into the program folder: every sound there,
// each a playable WAV that is audible, unclipped, short and unlike the others.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace parlovox {
namespace {

constexpr std::array<const char*, 44> kSoundNames{
    "laugh",  "run",          "whistle", "haa",       "ohhh",  "slap",  "sniff",  "sigh",
    "ting",   "evil-laugh",   "yawn",    "cry",       "chock", "gasp",  "angry",  "angel",
    "heart",  "broken_heart", "boy_hug", "girl_hug",  "drink", "gift",  "flower", "wilted-flower",
    "yehaa",  "boo",          "burp",    "birthday",  "email", "kiss",  "cat",    "dog",
    "coffee", "ring",         "camera",  "snore",     "MSN",   "clock", "star",   "light",
    "bat",    "music-note",   "devil",   "film_strip"};

struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t Read(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

/// Reads a PCM WAV file chunk by chunk; nothing when it is not one.
std::optional<Wav> ParseWav(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    if (Read(bytes, 4, 4) != bytes.size() - 8) return std::nullopt;
    Wav wav;
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = Read(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt ") {
            if (size < 16 || Read(bytes, body, 2) != 1) return std::nullopt;  // PCM only
            wav.channels = static_cast<int>(Read(bytes, body + 2, 2));
            wav.rate = static_cast<int>(Read(bytes, body + 4, 4));
            wav.bits = static_cast<int>(Read(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || wav.bits != 16 || size % 2 != 0) return std::nullopt;
            for (std::size_t i = 0; i < size; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(Read(bytes, body + i, 2)));
            haveData = true;
        }
        at = body + size + size % 2;
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return wav;
}

std::string Contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SoundFile(const char* name) {
    return std::string(PARLOVOX_PROGRAM_FOLDER "/sounds/default/") + name + ".wav";
}

TEST(DefaultSounds, EveryNamedSoundIsAShortAudibleUnclippedMonoWav) {
    for (const char* name : kSoundNames) {
        SCOPED_TRACE(name);
        const std::string bytes = Contents(SoundFile(name));
        ASSERT_FALSE(bytes.empty()) << "missing";
        const std::optional<Wav> wav = ParseWav(bytes);
        ASSERT_TRUE(wav) << "not a PCM WAV file";
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->rate, 22050);
        const double seconds = static_cast<double>(wav->samples.size()) / wav->rate;
        EXPECT_GE(seconds, 0.2);
        EXPECT_LE(seconds, 2.0);

        double sumSquares = 0;
        int peak = 0, atFullScale = 0;
        for (const std::int16_t s : wav->samples) {
            sumSquares += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            if (std::abs(static_cast<int>(s)) >= 32767) ++atFullScale;
        }
        const double rms =
            std::sqrt(sumSquares / static_cast<double>(wav->samples.size())) / 32768.0;
        EXPECT_GT(rms, 0.02) << "close to silent";
        EXPECT_EQ(atFullScale, 0) << "clipped";
        // Normalised to about -3 dBFS.
        const double peakDb = 20.0 * std::log10(peak / 32768.0);
        EXPECT_NEAR(peakDb, -3.0, 1.0);
        // Starts and ends near silence, so playing it does not click.
        EXPECT_LT(std::abs(wav->samples.front()), 300);
        EXPECT_LT(std::abs(wav->samples.back()), 300);
    }
}

TEST(DefaultSounds, NoTwoSoundsAreTheSame) {
    std::map<std::string, const char*> seen;
    for (const char* name : kSoundNames) {
        const auto [it, added] = seen.emplace(Contents(SoundFile(name)), name);
        EXPECT_TRUE(added) << name << " is the same as " << it->second;
    }
}

TEST(DefaultSounds, TheWavReaderRejectsWhatIsNotAWholePcmWav) {
    const std::string good = Contents(SoundFile("ting"));
    ASSERT_TRUE(ParseWav(good));
    std::string truncated = good.substr(0, good.size() - 10);
    std::string notRiff = good;
    notRiff[0] = 'X';
    std::string floatFormat = good;
    floatFormat[20] = 3;  // the format tag: IEEE float
    for (const std::string& bad : {truncated, notRiff, floatFormat, std::string()})
        EXPECT_FALSE(ParseWav(bad));
}

}  // namespace
}  // namespace parlovox
