#include "charserver/speech/PcmAnalysis.h"
#include "charserver/speech/SpeechRecorder.h"
#include "charserver/speech/flite/FliteEngine.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace {

using namespace parlovox;
using namespace parlovox::speech;
using namespace Qt::StringLiterals;
using test::SpeechRecorder;
using test::SpeechRecording;

constexpr int kRate = FliteEngine::kSampleRate;

using FliteEngineTest = test::EngineFixture<FliteEngine>;

QStringList WordsOf(const QString& text, const SpeechRecording& r) {
    QStringList words;
    for (const WordEvent& word : r.Words)
        words.append(text.mid(word.Offset, word.Length));
    return words;
}

TEST_F(FliteEngineTest, SaysALineWithItsWordsAndPhonesInsideTheAudio) {
    const QString text = u"Hello there, how are you doing today? I have 2 tickets."_s;
    const SpeechRecording r = SpeakAndWait(text);
    ASSERT_EQ(r.End, EndReason::Done);
    EXPECT_EQ(r.EndCalls, 1);
    EXPECT_FALSE(r.EventAfterEnd);
    // About 60 ms a character at the usual pace.
    const double seconds = double(r.Pcm.size()) / kRate;
    EXPECT_GT(seconds, text.size() * 0.035);
    EXPECT_LT(seconds, text.size() * 0.12);
    EXPECT_FALSE(test::SpeechSegments(r.Pcm, kRate, kRate / 5).empty()) << "silent";

    // Every word of the line once, in order; a number said as words is one word of the line.
    EXPECT_EQ(WordsOf(text, r),
              QStringList({u"Hello"_s, u"there"_s, u"how"_s, u"are"_s, u"you"_s, u"doing"_s,
                           u"today"_s, u"I"_s, u"have"_s, u"2"_s, u"tickets"_s}));
    const auto inside = [&](qint64 sample) {
        return sample >= 0 && sample <= static_cast<qint64>(r.Pcm.size());
    };
    EXPECT_TRUE(std::ranges::is_sorted(r.Words, {}, &WordEvent::Sample));
    EXPECT_TRUE(std::ranges::all_of(r.Words, inside, &WordEvent::Sample));
    ASSERT_FALSE(r.Phonemes.empty());
    EXPECT_TRUE(std::ranges::is_sorted(r.Phonemes, {}, &PhonemeEvent::Sample));
    EXPECT_TRUE(std::ranges::all_of(r.Phonemes, inside, &PhonemeEvent::Sample));
    EXPECT_EQ(r.Phonemes.front().Name, "pau");
    EXPECT_EQ(r.Phonemes.front().Mouth, MouthShape::Closed);
    EXPECT_TRUE(std::ranges::any_of(
        r.Phonemes, [](const PhonemeEvent& phone) { return phone.Mouth == MouthShape::Wide4; }));
    // The second sentence starts after the first one's words.
    EXPECT_GT(r.Words[7].Sample, r.Words[6].Sample + kRate / 10);
}

TEST_F(FliteEngineTest, TheFirstWordIsHeardAtOnceAndSentencesArePartedByAShortPause) {
    const QString text = u"Sure. We can go now."_s;
    const SpeechRecording r = SpeakAndWait(text);
    ASSERT_EQ(r.End, EndReason::Done);
    const auto segments = test::SpeechSegments(r.Pcm, kRate, kRate / 10);
    ASSERT_EQ(segments.size(), 2u) << "two sentences";
    // The synthesiser starts each sentence with a pause; a line starts with its first word.
    EXPECT_LT(segments[0].Begin, kRate * 60 / 1000);
    ASSERT_EQ(r.Words.size(), 5u);
    EXPECT_LT(r.Words[0].Sample, kRate * 60 / 1000);
    const qint64 gap = segments[1].Begin - segments[0].End;
    EXPECT_GT(gap, kRate * 150 / 1000);
    EXPECT_LT(gap, kRate * 450 / 1000);
    // The second sentence's first word is where its sound starts.
    EXPECT_NEAR(double(r.Words[1].Sample), double(segments[1].Begin), kRate * 0.06);
}

TEST_F(FliteEngineTest, WordsPointIntoTheLineWhateverItsCharactersAre) {
    // Accented letters, typographic quotes, emoji (two code units) and control characters
    // are one character each to the synthesiser, so the words still point at the line.
    const QString text = u"The caf\u00e9 \U0001F600 is \u201copen\u201d\u0007 now"_s;
    const SpeechRecording r = SpeakAndWait(text);
    ASSERT_EQ(r.End, EndReason::Done);
    EXPECT_EQ(WordsOf(text, r),
              QStringList({u"The"_s, u"caf\u00e9"_s, u"is"_s, u"open"_s, u"now"_s}));
}

TEST_F(FliteEngineTest, HostileTextIsSaidAsTextAndEndsInTime) {
    struct Case {
        const char* Name;
        QString Text;
    };
    const Case cases[] = {
        {"markup", u"<speak><prosody rate='x-slow'>hi</prosody></speak>"_s},
        {"controls and NUL", QString(u"a\0b\x1b[31mc\r\nd"_s)},
        {"lone surrogates", QString(u"x\xd800y\xdc00z"_s)},
        {"endless token", QString(200, u'9')},
        {"only symbols", QString(400, u'\u2603')},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SpeechRecording r = SpeakAndWait(c.Text);
        EXPECT_EQ(r.End, EndReason::Done);
        for (const WordEvent& word : r.Words) {
            EXPECT_GE(word.Offset, 0);
            EXPECT_LE(word.Offset + word.Length, c.Text.size());
        }
    }
}

TEST_F(FliteEngineTest, CancelStopsWithinABlockAndEndsCancelled) {
    auto [request, recording] =
        Recorded(u"This sentence keeps the synthesiser busy for a while. "_s.repeated(20));
    SpeechRecorder& recorder = *recording;
    const RequestId id = m_engine.Speak(std::move(request));
    ASSERT_TRUE(recorder.WaitBlocks(3));
    m_engine.Cancel(id);
    const size_t blocksAtCancel = recorder.Snapshot().Blocks.size();
    ASSERT_TRUE(recorder.WaitEnd());
    const SpeechRecording r = recorder.Snapshot();
    EXPECT_EQ(r.End, EndReason::Cancelled);
    EXPECT_LE(r.Blocks.size(), blocksAtCancel + 1);
}

TEST_F(FliteEngineTest, SpeaksEnglishOnlyInTheVoiceThatSuitsTheCharacter) {
    EXPECT_TRUE(m_engine.Available(1033));
    EXPECT_TRUE(m_engine.Available(2057));  // English (United Kingdom)
    EXPECT_FALSE(m_engine.Available(1031));
    EXPECT_TRUE(m_engine.Voices(1031).isEmpty());
    ASSERT_GE(m_engine.Voices(1033).size(), 3);

    struct Case {
        Gender Sex;
        QString Name;
        QString Expected;
    };
    const Case cases[] = {
        {Gender::Female, {}, u"slt"_s},
        {Gender::Neutral, {}, u"slt"_s},
        {Gender::Male, {}, u"rms"_s},
        {Gender::Female, u"awb"_s, u"awb"_s},    // a choice wins over the gender
        {Gender::Male, u"gone"_s, u"rms"_s},     // a voice that is not there: the usual one
        {Gender::Female, u"en-us"_s, u"slt"_s},  // another engine's voice
    };
    for (const Case& c : cases) {
        Voice voice;
        voice.Sex = c.Sex;
        EXPECT_EQ(m_engine.VoiceFor(voice, c.Name), c.Expected) << c.Name.toStdString();
    }
    Voice german;
    german.LanguageId = 1031;
    EXPECT_TRUE(m_engine.VoiceFor(german, u"slt"_s).isEmpty());
    const SpeechRecording r = SpeakAndWait(u"Hallo"_s, german);
    EXPECT_EQ(r.End, EndReason::Failed);
    EXPECT_TRUE(r.Pcm.empty());
}

TEST_F(FliteEngineTest, TheCharactersSpeedAndPitchApply) {
    const QString text = u"We will meet at the station after lunch."_s;
    Voice slow;
    slow.Speed = 100;
    Voice fast;
    fast.Speed = 300;
    const size_t slowLength = SpeakAndWait(text, slow).Pcm.size();
    const size_t fastLength = SpeakAndWait(text, fast).Pcm.size();
    EXPECT_GT(double(slowLength), 2.0 * double(fastLength));

    Voice low;
    low.Sex = Gender::Female;
    low.Pitch = 150;
    Voice high = low;
    high.Pitch = 300;
    const double lowHz = test::MedianPitchHz(SpeakAndWait(text, low).Pcm, kRate);
    const double highHz = test::MedianPitchHz(SpeakAndWait(text, high).Pcm, kRate);
    EXPECT_GT(highHz, lowHz * 1.4) << lowHz << " Hz and " << highHz << " Hz";
}

}  // namespace
