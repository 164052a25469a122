// What the engine speaker does for every engine, on an engine that makes sound on a worker of
// its own as real ones do, with none of their timing.

#include "charserver/audio/AudioStream.h"
#include "charserver/audio/Mixer.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/voice/EngineLineSpeaker.h"
#include "support/FakeSynthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

TEST(EngineLineSpeakerOnAnyEngine, AnEngineThatCannotStartLeavesEveryLineSilent) {
    EngineLineSpeaker speaker(test::FakeSynthesizer::Kind(/*startFails=*/true));
    EXPECT_FALSE(speaker.Speaks(1033));
    EXPECT_FALSE(speaker.Started());
    audio::Mixer mixer(audio::PcmFormat{44100, 2});
    const auto stream = mixer.Open(speaker.Format());
    EXPECT_EQ(speaker.Speak({u"hello"_s, 1033, {}}, stream, {}), 0);
    EXPECT_TRUE(stream->Finished()) << "the line is over at once";
    speaker.Cancel(0);
}

TEST(EngineLineSpeakerOnAnyEngine, ALineRunningAheadIsHeldBackToTheWindowAsItIsHeard) {
    constexpr qint64 kWindowUs = 300'000;
    EngineLineSpeaker speaker(test::FakeSynthesizer::Kind(), kWindowUs);
    audio::Mixer mixer(audio::PcmFormat{44100, 2});
    audio::RecordingAudioOutput output(mixer);
    const auto stream = mixer.Open(speaker.Format());
    QString text(500, u'a');  // 5 s of sound
    speaker.Speak({text, 1033, {}}, stream, {});
    qint64 mostPending = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stream->Ended() && std::chrono::steady_clock::now() < deadline) {
        mostPending = std::max(mostPending, stream->PendingUs());
        output.AdvanceUs(10'000);
    }
    ASSERT_TRUE(stream->Ended());
    EXPECT_NEAR(double(stream->PositionUs()), 5'000'000.0, 20'000.0) << "all of it was heard";
    // At most one block of the engine past the window.
    EXPECT_LE(mostPending, kWindowUs + 10'000);
}

}  // namespace
}  // namespace parlovox::platform
