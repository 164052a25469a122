#include "charserver/audio/AudioStream.h"
#include "charserver/audio/Mixer.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/speech/PcmAnalysis.h"
#include "charserver/speech/espeak/EspeakEngine.h"
#include "charserver/voice/EngineLineSpeaker.h"
#include "charserver/voice/LineSpeakerContract.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <vector>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

using conformance::PlayUntil;

/// A line speaker on an engine of its own, with a mixer and a recording output.
struct Speaking {
    explicit Speaking(qint64 windowUs = EngineLineSpeaker::DefaultWindowUs)
        : speaker(engine, speech::EspeakEngine::Kind(), windowUs) {}
    speech::EspeakEngine engine;
    EngineLineSpeaker speaker;
    audio::Mixer mixer{audio::PcmFormat{44100, 2}};
    audio::RecordingAudioOutput output{mixer};
    std::shared_ptr<audio::AudioStream> stream = mixer.Open(speaker.Format());
};

/// A line that takes minutes to say.
QString LongLine(const QString& sentence, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += sentence;
    return text;
}

struct HeardWord {
    QString Text;
    qint64 Us = 0;
};

// The balloon shows a word when its stream's clock reaches the word's time: that time must fall
// in the audio of that word as the output plays it, after conversion and mixing.
TEST(EngineLineSpeaker, WordTimesFallInTheirWordsAsTheOutputPlaysThem) {
    Speaking s;
    auto& [engine, speaker, mixer, output, stream] = s;

    // Commas part the words with silence, so each word is one stretch of speech.
    const QString text = u"One, nine, seven, eleven."_s;
    std::mutex lock;
    std::vector<HeardWord> words;
    speaker.Speak({text, 1033, {}}, stream,
                  {[&](qsizetype offset, qsizetype length, qint64 us) {
                       const std::scoped_lock guard(lock);
                       words.push_back({text.mid(offset, length), us});
                   },
                   {}});
    // The engine speaks its requests in order: once a request made after the line has ended,
    // the whole line is in its stream and nothing of it runs short while the output plays.
    std::promise<void> made;
    speech::SpeechRequest marker;
    marker.Text = u" "_s;
    marker.Callbacks.End = [&made](speech::RequestId, speech::EndReason) { made.set_value(); };
    engine.Speak(std::move(marker));
    ASSERT_EQ(made.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Plays in steps of 10 ms until the line has been heard to its end (at most 10 s).
    PlayUntil(output, [&] { return stream->Ended(); });
    ASSERT_TRUE(stream->Ended());

    std::vector<qint16> left;
    for (size_t i = 0; i < output.Samples().size(); i += 2)
        left.push_back(output.Samples()[i]);
    const auto segments = test::SpeechSegments(left, 44100, 44100 / 20);
    const std::scoped_lock guard(lock);
    ASSERT_EQ(words.size(), 4u);
    ASSERT_EQ(segments.size(), 4u) << "four words with pauses between them";
    const QStringList expected{u"One"_s, u"nine"_s, u"seven"_s, u"eleven"_s};
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].Text, expected[qsizetype(i)]);
        const qint64 begin = output.FrameTimeUs(segments[i].Begin);
        const qint64 end = output.FrameTimeUs(segments[i].End);
        const qint64 before = i == 0 ? 0 : output.FrameTimeUs(segments[i - 1].End);
        EXPECT_GE(words[i].Us, before) << expected[qsizetype(i)].toStdString();
        EXPECT_LT(words[i].Us, end) << expected[qsizetype(i)].toStdString();
        EXPECT_LE(std::abs(words[i].Us - begin), 20'000) << expected[qsizetype(i)].toStdString();
    }
}

// Unloading a character cancels its line: nothing more of it is heard.
TEST(EngineLineSpeaker, CancelSilencesTheLine) {
    Speaking s;
    auto& [engine, speaker, mixer, output, stream] = s;
    const QString text = LongLine(u"A long line that would take a minute to say. "_s, 50);
    const qint64 line = speaker.Speak({text, 1033, {}}, stream, {});
    PlayUntil(output, [&] { return stream->PositionUs() >= 300'000; });
    ASSERT_GE(stream->PositionUs(), 300'000);
    speaker.Cancel(line);
    PlayUntil(output, [&] { return stream->Ended(); });
    ASSERT_TRUE(stream->Ended());
    const qint64 cancelledAt = output.FrameTimeUs(output.HeardFrames());
    output.AdvanceUs(2'000'000);
    for (const qint16 s : output.HeardBetween(cancelledAt, cancelledAt + 2'000'000)) {
        ASSERT_EQ(s, 0);
    }
}

// A flood of text is made only as fast as it is heard: the speech waiting in the stream never
// runs far past the window, however long the line.
TEST(EngineLineSpeaker, ALongLineIsHeldBackToTheWindow) {
    constexpr qint64 window = 1'000'000;
    Speaking s(window);
    auto& [engine, speaker, mixer, output, stream] = s;
    const QString text = LongLine(u"Buy the best watches now at the lowest price. "_s, 400);
    std::promise<void> firstWord;
    std::once_flag once;
    speaker.Speak({text, 1033, {}}, stream,
                  {[&](qsizetype, qsizetype, qint64) {
                       std::call_once(once, [&] { firstWord.set_value(); });
                   },
                   {}});
    ASSERT_EQ(firstWord.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Plays 15 s of the line (the output waits for the engine where it runs short).
    qint64 mostPending = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stream->PositionUs() < 15'000'000 && std::chrono::steady_clock::now() < deadline) {
        mostPending = std::max(mostPending, stream->PendingUs());
        output.AdvanceUs(10'000);
    }
    EXPECT_GE(stream->PositionUs(), 15'000'000) << "the line goes on as it is heard";
    EXPECT_LE(mostPending, window + 500'000);
    // Ending the speaker releases the line it holds back, so the engine can end.
}

// The program starts without waiting for the engine to load its voices: the speaker starts its
// own engine when a language or a line first needs it.
TEST(EngineLineSpeaker, StartsItsOwnEngineWhenFirstNeeded) {
    EngineLineSpeaker speaker{speech::EspeakEngine::Kind()};
    speaker.SetSpeedPercent(150);
    speaker.Cancel(0);
    EXPECT_FALSE(speaker.Started());
    EXPECT_TRUE(speaker.Speaks(1031));
    EXPECT_FALSE(speaker.Speaks(0x7fff));
    EXPECT_TRUE(speaker.Started());

    audio::Mixer mixer(audio::PcmFormat{44100, 2});
    audio::RecordingAudioOutput output(mixer);
    const auto stream = mixer.Open(speaker.Format());
    speaker.Speak({u"hello"_s, 1033, {}}, stream, {});
    PlayUntil(output, [&] { return stream->Ended(); });
    EXPECT_TRUE(stream->Ended());
    EXPECT_GT(stream->PositionUs(), 100'000);
}

}  // namespace
}  // namespace parlovox::platform

namespace parlovox::platform::conformance {

/// The program's speaker: the espeak-ng engine, started when first needed.
struct EspeakSpeaker {};
template <>
struct SpeakerHarness<EspeakSpeaker> {
    qint16 Language = 1033;
    std::unique_ptr<LineSpeaker> Make() const {
        return std::make_unique<EngineLineSpeaker>(speech::EspeakEngine::Kind());
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Espeak, LineSpeakerContract, ::testing::Types<EspeakSpeaker>);

}  // namespace parlovox::platform::conformance
