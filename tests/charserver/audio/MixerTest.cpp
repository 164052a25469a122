// The mixer's arithmetic: streams add up, the sum saturates, volumes and mute scale it, and
// other rates and channel counts come out at the output's with the same pitch and length.

#include "charserver/audio/Mixer.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/audio/ToneTools.h"
#include "platform/PlatformError.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace parlovox::audio {
namespace {

using test::Constant;

constexpr PcmFormat kStereo48{48000, 2};

/// Every sample of the frames heard in the first `frames` frames.
std::vector<qint16> Heard(const RecordingAudioOutput& output, qint64 frames) {
    const auto all = output.Samples();
    const auto count = std::min(all.size(), std::size_t(frames * output.Format().Channels));
    return {all.begin(), all.begin() + qsizetype(count)};
}

struct SumCase {
    const char* Name;
    qint16 A;
    qint16 B;
    double StreamVolumeB;
    double Master;
    bool Muted;
    qint16 Expected;
};

class MixerSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(MixerSum, EveryOutputSampleIsTheScaledSaturatedSum) {
    const SumCase& c = GetParam();
    Mixer mixer(kStereo48);
    mixer.SetMasterVolume(c.Master);
    mixer.SetMuted(c.Muted);
    const auto a = mixer.Open(kStereo48);
    const auto b = mixer.Open(kStereo48);
    b->SetVolume(c.StreamVolumeB);
    a->Write(Constant(c.A, 960, 2));
    b->Write(Constant(c.B, 960, 2));
    RecordingAudioOutput output(mixer);
    output.Advance(960);
    const std::vector<qint16> heard = Heard(output, 960);
    ASSERT_EQ(heard.size(), 1920u);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [&](qint16 s) { return s == c.Expected; }))
        << "first sample " << heard.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerSum,
    ::testing::Values(SumCase{"TwoStreamsAdd", 1000, 2000, 1.0, 1.0, false, 3000},
                      SumCase{"OppositeStreamsCancel", 5000, -5000, 1.0, 1.0, false, 0},
                      SumCase{"LoudSumSaturatesHigh", 30000, 30000, 1.0, 1.0, false, 32767},
                      SumCase{"LoudSumSaturatesLow", -30000, -30000, 1.0, 1.0, false, -32768},
                      SumCase{"FullScaleAndOneMoreSaturates", 32767, 1, 1.0, 1.0, false, 32767},
                      SumCase{"MasterVolumeHalves", 1000, 2000, 1.0, 0.5, false, 1500},
                      SumCase{"StreamVolumeScalesItsStream", 1000, 2000, 0.25, 1.0, false, 1500},
                      SumCase{"MasterVolumeAppliesAfterTheSum", 30000, 30000, 1.0, 0.5, false,
                              30000},
                      SumCase{"MuteSilencesAll", 1000, 2000, 1.0, 1.0, true, 0},
                      SumCase{"VolumeAboveOneIsClampedToOne", 1000, 2000, 7.0, 1.0, false, 3000}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Mixer, NoStreamsGiveSilence) {
    Mixer mixer(kStereo48);
    RecordingAudioOutput output(mixer);
    output.Advance(480);
    const auto heard = Heard(output, 480);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](qint16 s) { return s == 0; }));
}

TEST(Mixer, UnsupportedStreamFormatsAreRefused) {
    Mixer mixer(kStereo48);
    for (const PcmFormat format :
         {PcmFormat{7999, 1}, PcmFormat{48001, 1}, PcmFormat{22050, 0}, PcmFormat{22050, 3}}) {
        EXPECT_THROW((void)mixer.Open(format), platform::PlatformError)
            << format.SampleRate << " Hz, " << format.Channels;
    }
    EXPECT_EQ(mixer.StreamCount(), 0);
}

struct ConversionCase {
    const char* Name;
    PcmFormat Source;
    PcmFormat Output;
};

class MixerConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(MixerConversion, KeepsTheTonesPitchAndLength) {
    const ConversionCase& c = GetParam();
    constexpr double kHz = 440;
    Mixer mixer(c.Output);
    const auto stream = mixer.Open(c.Source);
    stream->Write(test::Tone(c.Source.SampleRate, c.Source.Channels, kHz, c.Source.SampleRate));
    stream->Finish();
    RecordingAudioOutput output(mixer);
    for (int i = 0; i < 200 && !stream->Ended(); ++i)
        output.AdvanceUs(10'000);
    ASSERT_TRUE(stream->Ended());

    const int rate = c.Output.SampleRate;
    const auto& samples = output.Samples();
    // One second long, give or take a millisecond.
    EXPECT_NEAR(double(test::SoundingFrames(samples, c.Output.Channels)), rate, rate / 1000.0);
    for (int channel = 0; channel < c.Output.Channels; ++channel) {
        const auto one = test::Channel(samples, c.Output.Channels, channel);
        EXPECT_NEAR(test::ZeroCrossings(one), 2 * kHz, 3) << "channel " << channel;
        const auto peak = *std::max_element(one.begin(), one.end());
        EXPECT_NEAR(peak, 12000, 600) << "channel " << channel;
    }
    if (c.Output.Channels == 2) {
        EXPECT_EQ(test::Channel(samples, 2, 0), test::Channel(samples, 2, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerConversion,
    ::testing::Values(ConversionCase{"Mono22050ToStereo44100", {22050, 1}, {44100, 2}},
                      ConversionCase{"Mono22050ToStereo48000", {22050, 1}, {48000, 2}},
                      ConversionCase{"Stereo44100ToStereo48000", {44100, 2}, {48000, 2}},
                      ConversionCase{"Stereo48000ToMono48000", {48000, 2}, {48000, 1}},
                      ConversionCase{"Mono8000ToMono48000", {8000, 1}, {48000, 1}},
                      ConversionCase{"OddRateMono44101ToStereo48000", {44101, 1}, {48000, 2}},
                      ConversionCase{"Mono48000ToStereo48000", {48000, 1}, {48000, 2}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace parlovox::audio

namespace parlovox::audio {
namespace {

TEST(Mixer, SaysHowMuchItCanMixWithoutAStreamRunningDryAndWhenStreamsChange) {
    Mixer mixer(PcmFormat{44100, 2});
    int activity = 0;
    mixer.SetOnActivity([&activity] { ++activity; });
    EXPECT_EQ(mixer.FramesReady(), 0) << "no stream";

    // A stream with nothing written yet holds no one back, and has nothing to play.
    const auto waiting = mixer.Open(PcmFormat{22050, 1});
    EXPECT_EQ(mixer.FramesReady(), 0);
    EXPECT_EQ(activity, 1);

    // 100 ms at 22 050 Hz is 4410 frames at 44 100 Hz, less what the converter keeps back.
    const auto speech = mixer.Open(PcmFormat{22050, 1});
    speech->Write(test::Constant(1000, 2205, 1));
    EXPECT_EQ(activity, 3);
    const qint64 ready = mixer.FramesReady();
    EXPECT_GT(ready, 4000);
    EXPECT_LE(ready, 4410);
    // The stream holding least decides.
    const auto sound = mixer.Open(PcmFormat{44100, 2});
    sound->Write(test::Constant(1000, 1000, 2));
    EXPECT_LT(mixer.FramesReady(), 1000);
    EXPECT_EQ(activity, 5);

    // Pulling what is ready leaves them whole: no silence inside their sound.
    std::vector<qint16> out(std::size_t(mixer.FramesReady()) * 2);
    mixer.Pull(out, 0);
    EXPECT_NE(out.back(), 0) << "the last frame pulled still holds both streams' sound";

    // Finished streams play out whatever is asked; cancelled ones not at all.
    speech->Finish();
    sound->Cancel();
    EXPECT_EQ(activity, 7);
    EXPECT_EQ(mixer.FramesReady(), Mixer::kAllReady);
    std::vector<qint16> rest(44100 * 2);
    mixer.Pull(rest, 0);
    mixer.SetBufferedFrames(0);
    EXPECT_EQ(mixer.FramesReady(), 0) << "played out";

    mixer.SetOnActivity({});
    waiting->Write(test::Constant(1000, 1000, 1));
    EXPECT_EQ(activity, 7);
    EXPECT_GT(mixer.FramesReady(), 0);
}

}  // namespace
}  // namespace parlovox::audio
