#include "charserver/audio/PolyphaseResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace parlovox::audio {
namespace {

std::vector<float> Sine(int rate, int channels, double hz, int frames) {
    std::vector<float> samples;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples.push_back(float(0.5 * std::sin(2 * std::numbers::pi * hz * f / rate)));
    return samples;
}

/// Everything the resampler gives for a source handed over in chunks of `chunk` frames into
/// rooms of `room` frames.
std::vector<float> Resample(PolyphaseResampler& resampler, const std::vector<float>& source,
                            int channels, qint64 chunk, qint64 room) {
    std::vector<float> out;
    std::vector<float> space(std::size_t(room * channels));
    std::size_t at = 0;
    for (int calls = 0; calls < 1'000'000; ++calls) {
        const std::size_t left = source.size() - at;
        const std::size_t given = std::min(left, std::size_t(chunk * channels));
        const bool last = given == left;
        const auto result = resampler.Process(std::span(source).subspan(at, given), space, last);
        at += std::size_t(result.FramesUsed * channels);
        out.insert(out.end(), space.begin(), space.begin() + result.FramesWritten * channels);
        if (result.Drained) return out;
    }
    ADD_FAILURE() << "never drained";
    return out;
}

/// The amplitude of one frequency in a mono signal (a Goertzel filter over all of it).
double Amplitude(const std::vector<float>& mono, int rate, double hz) {
    const double w = 2 * std::numbers::pi * hz / rate;
    double re = 0;
    double im = 0;
    for (std::size_t n = 0; n < mono.size(); ++n) {
        re += mono[n] * std::cos(w * double(n));
        im += mono[n] * std::sin(w * double(n));
    }
    return 2 * std::hypot(re, im) / double(mono.size());
}

struct RateCase {
    const char* Name;
    int Source;
    int Output;
    int Channels;
};

class Resampler : public ::testing::TestWithParam<RateCase> {};

TEST_P(Resampler, GivesTheSameFramesHoweverTheSourceAndRoomAreCutAndEndsOnTime) {
    const RateCase& c = GetParam();
    const int frames = c.Source / 10 + 7;  // a tenth of a second and a few frames
    const std::vector<float> source = Sine(c.Source, c.Channels, 440, frames);
    const auto whole = PolyphaseResampler::For(c.Source, c.Output, c.Channels);
    ASSERT_NE(whole, nullptr);
    const std::vector<float> reference = Resample(*whole, source, c.Channels, frames, 1 << 20);
    // One output frame for each of the output's periods that starts within the source.
    const auto expected = (qint64(frames) * c.Output + c.Source - 1) / c.Source;
    EXPECT_EQ(qint64(reference.size()) / c.Channels, expected);
    for (const auto& [chunk, room] : {std::pair<qint64, qint64>{1, 1}, {7, 480}, {441, 3}}) {
        const auto cut = PolyphaseResampler::For(c.Source, c.Output, c.Channels);
        EXPECT_EQ(Resample(*cut, source, c.Channels, chunk, room), reference)
            << "chunks of " << chunk << ", room for " << room;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, Resampler,
                         ::testing::Values(RateCase{"SpeechUp", 22050, 48000, 1},
                                           RateCase{"SoundUp", 44100, 48000, 2},
                                           RateCase{"Down", 48000, 22050, 1},
                                           RateCase{"Double", 22050, 44100, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Resampler, LeavesNoImageOrAliasAudible) {
    // Up: a high tone of speech, and its mirror image above the source's half rate.
    {
        const auto up = PolyphaseResampler::For(22050, 48000, 1);
        const auto out = Resample(*up, Sine(22050, 1, 7000, 22050), 1, 512, 960);
        EXPECT_NEAR(Amplitude(out, 48000, 7000), 0.5, 0.01);
        EXPECT_LT(Amplitude(out, 48000, 22050 - 7000), 0.5e-3);  // under -60 dB
    }
    // Down: a tone the output cannot carry is filtered out, not folded back.
    {
        const auto down = PolyphaseResampler::For(48000, 22050, 1);
        const auto out = Resample(*down, Sine(48000, 1, 15000, 48000), 1, 512, 960);
        EXPECT_LT(Amplitude(out, 22050, 22050 - 15000), 0.5e-3);
    }
}

TEST(Resampler, RatiosOfLargeTermsAreLeftToTheGeneralResampler) {
    EXPECT_EQ(PolyphaseResampler::For(44101, 48000, 1), nullptr);
    EXPECT_NE(PolyphaseResampler::For(11025, 48000, 1), nullptr);
    EXPECT_NE(PolyphaseResampler::For(8000, 44100, 2), nullptr);
}

}  // namespace
}  // namespace parlovox::audio
