// A stream's clock, its end and its removal: the clock follows what was heard (pulled minus
// what the device holds), holds still while the stream has no data, and the end notification
// comes once, when the last frame has been heard or at once after a cancel.

#include "charserver/audio/Mixer.h"
#include "charserver/audio/NullAudioOutput.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/audio/ToneTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace parlovox::audio {
namespace {

using test::Constant;

constexpr PcmFormat kStereo48{48000, 2};
constexpr PcmFormat kMono48{48000, 1};

bool AllEqual(std::span<const qint16> samples, qint16 value) {
    return std::all_of(samples.begin(), samples.end(), [=](qint16 s) { return s == value; });
}

TEST(StreamClock, FollowsWhatWasPulledMinusWhatTheDeviceHolds) {
    Mixer mixer(kStereo48);
    const auto stream = mixer.Open(kMono48);
    stream->Write(Constant(1000, 48000, 1));
    RecordingAudioOutput output(mixer, 4800);  // the device takes 100 ms at once
    EXPECT_EQ(mixer.PulledFrames(), 4800);
    EXPECT_EQ(stream->PositionUs(), 0) << "nothing heard yet";
    output.Advance(2400);
    EXPECT_EQ(stream->PositionUs(), 50'000);
    output.Advance(4800);
    EXPECT_EQ(stream->PositionUs(), 150'000);
    mixer.SetBufferedFrames(4800 - 480);  // the device reports between pulls
    EXPECT_EQ(stream->PositionUs(), 160'000);
    mixer.SetBufferedFrames(9600);  // a later, larger report never takes the clock back
    EXPECT_EQ(stream->PositionUs(), 160'000);
}

TEST(StreamClock, AStreamOpenedLaterCountsFromWhenItIsHeard) {
    Mixer mixer(kStereo48);
    RecordingAudioOutput output(mixer, 960);
    output.Advance(4800);
    const auto stream = mixer.Open(kStereo48);
    stream->Write(Constant(1000, 4800, 2));
    output.Advance(480);
    EXPECT_EQ(stream->PositionUs(), 0) << "its first frames are still in the device";
    output.Advance(960);
    EXPECT_EQ(stream->PositionUs(), 10'000);
}

TEST(StreamClock, UnderrunGivesSilenceAndHoldsTheClockUntilDataComes) {
    Mixer mixer(kStereo48);
    const auto stream = mixer.Open(kMono48);
    stream->Write(Constant(1000, 4800, 1));
    RecordingAudioOutput output(mixer);
    output.Advance(9600);
    EXPECT_TRUE(AllEqual(output.HeardBetween(0, 100'000), 1000));
    EXPECT_TRUE(AllEqual(output.HeardBetween(100'000, 200'000), 0));
    EXPECT_EQ(stream->PositionUs(), 100'000);
    output.Advance(4800);
    EXPECT_EQ(stream->PositionUs(), 100'000);
    EXPECT_FALSE(stream->Ended()) << "no Finish: the stream waits for more";

    stream->Write(Constant(2000, 480, 1));
    output.Advance(960);
    EXPECT_EQ(stream->PositionUs(), 110'000);
    EXPECT_TRUE(AllEqual(output.HeardBetween(300'000, 310'000), 2000));
    EXPECT_TRUE(AllEqual(output.HeardBetween(310'000, 320'000), 0));
}

TEST(StreamClock, FinishedStreamEndsOnceItsLastFrameIsHeardAndLeavesTheMixer) {
    Mixer mixer(kStereo48);
    int ended = 0;
    int streamsSeenAtEnd = -1;
    // The notification may call into the mixer: no lock is held.
    const auto stream = mixer.Open(kMono48, [&] {
        ++ended;
        streamsSeenAtEnd = mixer.StreamCount();
    });
    stream->Write(Constant(1000, 4800, 1));
    stream->Finish();
    stream->Write(Constant(3000, 4800, 1));  // after Finish: ignored
    RecordingAudioOutput output(mixer, 960);
    output.Advance(4799);
    EXPECT_FALSE(stream->Ended());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(mixer.StreamCount(), 1);
    output.Advance(1);
    EXPECT_TRUE(stream->Ended());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(streamsSeenAtEnd, 0) << "dropped before its notification";
    EXPECT_EQ(stream->PositionUs(), 100'000);
    output.Advance(4800);
    EXPECT_EQ(ended, 1) << "notified once";
    EXPECT_TRUE(AllEqual(output.HeardBetween(100'000, 200'000), 0));
}

TEST(StreamClock, ResampledStreamEndsAtItsOwnLength) {
    Mixer mixer(kStereo48);
    const auto stream = mixer.Open(PcmFormat{22050, 1});
    stream->Write(test::Tone(22050, 1, 300, 22050 / 2));
    stream->Finish();
    RecordingAudioOutput output(mixer, 480);
    qint64 steps = 0;
    while (!stream->Ended() && steps < 1000) {
        output.Advance(48);
        ++steps;
    }
    ASSERT_TRUE(stream->Ended());
    EXPECT_NEAR(double(output.HeardFrames()), 24000, 100);
    EXPECT_NEAR(double(stream->PositionUs()), 500'000, 2'000);
}

TEST(StreamClock, CancelEndsAtOnceAndDropsWhatIsQueued) {
    Mixer mixer(kStereo48);
    int ended = 0;
    const auto stream = mixer.Open(kMono48, [&] { ++ended; });
    const auto other = mixer.Open(kMono48);
    stream->Write(Constant(1000, 48000, 1));
    other->Write(Constant(5, 48000, 1));
    RecordingAudioOutput output(mixer);
    output.Advance(4800);
    stream->Cancel();
    EXPECT_TRUE(stream->Ended());
    EXPECT_EQ(stream->PositionUs(), 100'000);
    output.Advance(4800);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(mixer.StreamCount(), 1);
    EXPECT_TRUE(AllEqual(output.HeardBetween(0, 100'000), 1005));
    EXPECT_TRUE(AllEqual(output.HeardBetween(100'000, 200'000), 5)) << "none of it after Cancel";
    EXPECT_EQ(stream->PositionUs(), 100'000) << "the clock stopped";
    stream->Write(Constant(1000, 480, 1));
    output.Advance(480);
    EXPECT_TRUE(AllEqual(output.HeardBetween(200'000, 210'000), 5));
}

TEST(StreamClock, DroppingTheHandlePlaysWhatWasWrittenToTheEnd) {
    Mixer mixer(kStereo48);
    bool ended = false;
    mixer.Open(kMono48, [&] { ended = true; })->Write(Constant(1000, 480, 1));
    RecordingAudioOutput output(mixer);
    output.Advance(960);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(AllEqual(output.HeardBetween(0, 10'000), 1000));
    EXPECT_EQ(mixer.StreamCount(), 0);
}

TEST(StreamClock, WritesFromAnotherThreadAreHeardWholeAndInOrder) {
    Mixer mixer(kMono48);
    const auto stream = mixer.Open(kMono48);
    std::thread writer([&] {
        for (int block = 0; block < 100; ++block)
            stream->Write(Constant(qint16(block + 1), 480, 1));
        stream->Finish();
    });
    RecordingAudioOutput output(mixer);
    for (int step = 0; step < 100'000 && !stream->Ended(); ++step)
        output.Advance(100);
    writer.join();
    ASSERT_TRUE(stream->Ended());
    std::vector<qint16> heard;
    std::copy_if(output.Samples().begin(), output.Samples().end(), std::back_inserter(heard),
                 [](qint16 s) { return s != 0; });
    ASSERT_EQ(heard.size(), 48000u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard.front(), 1);
    EXPECT_EQ(heard.back(), 100);
}

TEST(NullAudioOutput, PlaysStreamsOutInRealTimeAndEndsThem) {
    Mixer mixer(kStereo48);
    std::promise<std::thread::id> ended;
    const auto stream = mixer.Open(kMono48, [&] { ended.set_value(std::this_thread::get_id()); });
    stream->Write(Constant(1000, 2400, 1));  // 50 ms
    stream->Finish();
    const auto start = std::chrono::steady_clock::now();
    NullAudioOutput output(mixer);
    EXPECT_TRUE(output.Running());
    EXPECT_EQ(output.Format(), kStereo48);
    auto done = ended.get_future();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45))
        << "it keeps to real time rather than running ahead";
    EXPECT_NE(done.get(), std::this_thread::get_id()) << "notified on the output's thread";
    EXPECT_EQ(stream->PositionUs(), 50'000);
}

}  // namespace
}  // namespace parlovox::audio
