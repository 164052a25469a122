#pragma once

// The contract of platform::LineSpeaker (written in its header), as typed tests that each
// speaker's test binary instantiates with a Harness<Speaker> of its own: it makes the speaker,
// and names a language it speaks.

#include "charserver/audio/AudioStream.h"
#include "charserver/audio/Mixer.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/voice/LineSpeaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace parlovox::platform::conformance {

using namespace Qt::StringLiterals;

/// Plays the output in steps of 10 ms until done() holds or 10 s of real time have passed: a
/// speaker may write on its own thread, and where it has not yet, the output runs short.
template <typename Done>
bool PlayUntil(audio::RecordingAudioOutput& output, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        output.AdvanceUs(10'000);
    return done();
}

/// Makes a speaker: std::unique_ptr<LineSpeaker> Make(), and qint16 Language, one it speaks.
template <typename Speaker>
struct SpeakerHarness;

template <typename Speaker>
class LineSpeakerContract : public ::testing::Test {
protected:
    SpeakerHarness<Speaker> harness;
    std::unique_ptr<LineSpeaker> speaker = harness.Make();
    audio::Mixer mixer{audio::PcmFormat{44100, 2}};
    audio::RecordingAudioOutput output{mixer};

    SpokenLine Line(const QString& text) const { return {text, harness.Language, {}}; }
    /// A stream for a line, in the line's format.
    std::shared_ptr<audio::AudioStream> OpenFor(const SpokenLine& line) {
        return mixer.Open(speaker->FormatFor(line));
    }

    template <typename Done>
    bool PlayUntil(Done done) {
        return conformance::PlayUntil(output, done);
    }
    /// A line that takes minutes to say.
    static QString LongText() {
        QString text;
        for (int i = 0; i < 40; ++i)
            text += u"Every word of this sentence takes a while to say out loud. "_s;
        return text;
    }
};

TYPED_TEST_SUITE_P(LineSpeakerContract);

TYPED_TEST_P(LineSpeakerContract, SpeaksALineIntoItsStreamAndFinishesIt) {
    const auto format = this->speaker->Format();
    EXPECT_GT(format.SampleRate, 0);
    EXPECT_GT(format.Channels, 0);
    EXPECT_TRUE(this->speaker->Speaks(this->harness.Language));
    const SpokenLine line = this->Line(u"Hello there, how are you?"_s);
    const auto lineFormat = this->speaker->FormatFor(line);
    EXPECT_GT(lineFormat.SampleRate, 0);
    const auto stream = this->mixer.Open(lineFormat);
    this->speaker->Speak(line, stream, {});
    ASSERT_TRUE(this->PlayUntil([&] { return stream->Ended(); }));
    EXPECT_TRUE(stream->Finished());
    EXPECT_GT(stream->PositionUs(), 0) << "the line was heard";
    EXPECT_EQ(this->speaker->Format(), format);
    EXPECT_EQ(this->speaker->FormatFor(line), lineFormat);
}

TYPED_TEST_P(LineSpeakerContract, ALineItCannotSpeakFinishesWithoutSound) {
    constexpr qint16 kNoSuchLanguage = 0x7fff;
    EXPECT_FALSE(this->speaker->Speaks(kNoSuchLanguage));
    const SpokenLine line{u"Nobody says this"_s, kNoSuchLanguage, {}};
    const auto stream = this->OpenFor(line);
    this->speaker->Speak(line, stream, {});
    ASSERT_TRUE(this->PlayUntil([&] { return stream->Ended(); }));
    EXPECT_EQ(stream->PositionUs(), 0);
}

TYPED_TEST_P(LineSpeakerContract, WordsComeInTimeOrderInsideTheTextAndTheSound) {
    struct Word {
        qsizetype Offset, Length;
        qint64 Us;
        qint64 WrittenUs;
    };
    std::mutex lock;
    std::vector<Word> words;
    const QString text = u"one two three four five six"_s;
    const auto stream = this->OpenFor(this->Line(text));
    LineEvents events;
    events.Word = [&](qsizetype offset, qsizetype length, qint64 us) {
        const std::scoped_lock hold(lock);
        words.push_back({offset, length, us, stream->PositionUs() + stream->PendingUs()});
    };
    this->speaker->Speak(this->Line(text), stream, events);
    ASSERT_TRUE(this->PlayUntil([&] { return stream->Ended(); }));
    const std::scoped_lock hold(lock);
    ASSERT_FALSE(words.empty());
    qint64 previous = -1;
    for (const Word& word : words) {
        EXPECT_GE(word.Offset, 0);
        EXPECT_GE(word.Length, 1);
        EXPECT_LE(word.Offset + word.Length, text.size());
        EXPECT_GE(word.Us, previous) << "in time order";
        // Inside the sound written when the word came, but for what the rate converter's filter
        // holds back (a few source frames: 1.3 ms at 16 kHz).
        EXPECT_LE(word.Us, word.WrittenUs + 2000);
        previous = word.Us;
    }
}

TYPED_TEST_P(LineSpeakerContract, CancelStopsTheLineAndCancelsItsStream) {
    const auto stream = this->OpenFor(this->Line(this->LongText()));
    const qint64 line = this->speaker->Speak(this->Line(this->LongText()), stream, {});
    this->output.AdvanceUs(100'000);
    this->speaker->Cancel(line);
    ASSERT_TRUE(this->PlayUntil([&] { return stream->Ended(); }));
    EXPECT_LT(stream->PositionUs(), 10'000'000) << "the rest of the line was not played";
    // The next line is spoken as usual.
    const SpokenLine nextLine = this->Line(u"And now the next one."_s);
    const auto next = this->OpenFor(nextLine);
    this->speaker->Speak(nextLine, next, {});
    ASSERT_TRUE(this->PlayUntil([&] { return next->Ended(); }));
    EXPECT_GT(next->PositionUs(), 0);
}

TYPED_TEST_P(LineSpeakerContract, CancellingWhatIsNotALineDoesNothing) {
    const SpokenLine line = this->Line(u"Another line that is heard to its end."_s);
    const auto alone = this->OpenFor(line);
    const qint64 ended = this->speaker->Speak(line, alone, {});
    ASSERT_TRUE(this->PlayUntil([&] { return alone->Ended(); }));

    const auto stream = this->OpenFor(line);
    this->speaker->Speak(line, stream, {});
    this->speaker->Cancel(ended);
    this->speaker->Cancel(0);
    this->speaker->Cancel(987654321);
    ASSERT_TRUE(this->PlayUntil([&] { return stream->Ended(); }));
    EXPECT_NEAR(double(stream->PositionUs()), double(alone->PositionUs()), 1000.0)
        << "the line being spoken was heard to its end";
}

TYPED_TEST_P(LineSpeakerContract, EstimatesGrowWithTheTextAndShrinkWithTheSpeed) {
    const SpokenLine shortLine = this->Line(u"Hi."_s);
    const SpokenLine longLine = this->Line(this->LongText());
    const qint64 shortUs = this->speaker->EstimateUs(shortLine);
    const qint64 longUs = this->speaker->EstimateUs(longLine);
    EXPECT_GE(shortUs, 0);
    EXPECT_GE(longUs, shortUs);
    this->speaker->SetSpeedPercent(200);
    EXPECT_LE(this->speaker->EstimateUs(longLine), longUs);
}

TYPED_TEST_P(LineSpeakerContract, EndingTheSpeakerEndsItsLinesWithoutWaitingForThem) {
    const auto stream = this->OpenFor(this->Line(this->LongText()));
    this->speaker->Speak(this->Line(this->LongText()), stream, {});
    this->output.AdvanceUs(100'000);
    this->speaker.reset();  // returns though the line is far from heard
    EXPECT_TRUE(stream->Finished()) << "nothing more is written into the line's stream";
}

REGISTER_TYPED_TEST_SUITE_P(LineSpeakerContract, SpeaksALineIntoItsStreamAndFinishesIt,
                            ALineItCannotSpeakFinishesWithoutSound,
                            WordsComeInTimeOrderInsideTheTextAndTheSound,
                            CancelStopsTheLineAndCancelsItsStream,
                            CancellingWhatIsNotALineDoesNothing,
                            EstimatesGrowWithTheTextAndShrinkWithTheSpeed,
                            EndingTheSpeakerEndsItsLinesWithoutWaitingForThem);

}  // namespace parlovox::platform::conformance
