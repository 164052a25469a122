#include "app/LanguageTable.h"
#include "charserver/speech/PcmAnalysis.h"
#include "charserver/speech/SpeechRecorder.h"
#include "charserver/speech/espeak/EspeakEngine.h"
#include "platform/PlatformError.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <atomic>
#include <list>
#include <memory>

namespace {

using namespace parlovox;
using namespace parlovox::speech;
using namespace Qt::StringLiterals;
using test::SpeechRecorder;
using test::SpeechRecording;

constexpr int kRate = EspeakEngine::kSampleRate;

using EspeakEngineTest = test::EngineFixture<EspeakEngine>;

QString Cut(const QString& text, const WordEvent& word) {
    return text.mid(word.Offset, word.Length);
}

/// The words as the events cut them, for failure messages.
std::string Describe(const QString& text, const std::vector<WordEvent>& words) {
    QStringList parts;
    for (const WordEvent& word : words)
        parts.append(u"%1+%2@%3:%4"_s.arg(word.Offset)
                         .arg(word.Length)
                         .arg(word.Sample)
                         .arg(Cut(text, word)));
    return parts.join(u" | "_s).toStdString();
}

QString LongText() {
    QString text;
    for (int i = 0; i < 200; ++i)
        text += u"This sentence keeps the synthesiser busy for a good while. "_s;
    return text;
}

TEST_F(EspeakEngineTest, WordEventsFallInTheAudioOfTheirWords) {
    // Commas part the words with silence, so each word is one stretch of speech.
    const QString text = u"One, nine, seven, eleven."_s;
    const SpeechRecording r = SpeakAndWait(text);
    ASSERT_EQ(r.End, EndReason::Done);
    ASSERT_EQ(r.Words.size(), 4u) << Describe(text, r.Words);
    const QStringList expected{u"One"_s, u"nine"_s, u"seven"_s, u"eleven"_s};
    const auto segments = test::SpeechSegments(r.Pcm, kRate, kRate / 20);
    ASSERT_EQ(segments.size(), 4u) << "four words with pauses between them";
    for (size_t i = 0; i < r.Words.size(); ++i) {
        const WordEvent& word = r.Words[i];
        EXPECT_EQ(Cut(text, word), expected[static_cast<qsizetype>(i)]);
        // The word starts no earlier than the pause before it and before its speech ends.
        const qint64 earliest = i == 0 ? 0 : segments[i - 1].End;
        EXPECT_GE(word.Sample, earliest) << expected[static_cast<qsizetype>(i)].toStdString();
        EXPECT_LT(word.Sample, segments[i].End)
            << expected[static_cast<qsizetype>(i)].toStdString();
        // ... and close to where its speech starts (within 20 ms).
        EXPECT_LE(std::abs(word.Sample - segments[i].Begin), kRate / 50);
    }
    EXPECT_EQ(r.EndCalls, 1);
    EXPECT_FALSE(r.EventAfterEnd);
}

struct OffsetCase {
    const char* Name;
    QString Text;
    QStringList Words;  ///< each must be cut out exactly by some word event
    friend void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.Name; }
};

class WordOffsetsTest : public EspeakEngineTest,
                        public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(WordOffsetsTest, OffsetsCutTheWordsOutOfTheOriginalText) {
    const OffsetCase& row = GetParam();
    const SpeechRecording r = SpeakAndWait(row.Text);
    ASSERT_EQ(r.End, EndReason::Done);
    QStringList cuts;
    qsizetype lastOffset = 0;
    for (const WordEvent& word : r.Words) {
        EXPECT_GE(word.Offset, lastOffset) << Describe(row.Text, r.Words);
        EXPECT_LE(word.Offset + word.Length, row.Text.size());
        EXPECT_LE(word.Sample, static_cast<qint64>(r.Pcm.size()));
        lastOffset = word.Offset;
        cuts.append(Cut(row.Text, word));
    }
    for (const QString& word : row.Words)
        EXPECT_TRUE(cuts.contains(word))
            << word.toStdString() << " in " << cuts.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WordOffsetsTest,
    ::testing::Values(
        OffsetCase{"NonAscii",
                   u"Grüße, 世界 😀 ok"_s,
                   {u"Grüße,"_s.chopped(1), u"世界"_s, u"😀"_s, u"ok"_s}},
        OffsetCase{"SurrogateInsideWord", u"a 𝒜bc then more"_s, {u"𝒜bc"_s, u"then"_s, u"more"_s}},
        OffsetCase{"Accents", u"Ça va très bien, élève"_s, {u"Ça"_s, u"très"_s, u"élève"_s}},
        OffsetCase{"Cyrillic", u"Привет big world"_s, {u"Привет"_s, u"big"_s, u"world"_s}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EspeakEngineTest, PhonemeEventsComeInTimeOrderInsideTheAudio) {
    const SpeechRecording r = SpeakAndWait(u"Hello there, how are you?"_s);
    ASSERT_EQ(r.End, EndReason::Done);
    ASSERT_GT(r.Phonemes.size(), 10u);
    qint64 last = 0;
    bool open = false;
    for (const PhonemeEvent& phoneme : r.Phonemes) {
        EXPECT_FALSE(phoneme.Name.isEmpty());
        EXPECT_GE(phoneme.Sample, last);
        EXPECT_LE(phoneme.Sample, static_cast<qint64>(r.Pcm.size()));
        last = phoneme.Sample;
        open |= phoneme.Mouth != MouthShape::Closed;
    }
    EXPECT_TRUE(open) << "a sentence opens the mouth";
    EXPECT_GT(last, static_cast<qint64>(r.Pcm.size()) / 2) << "phonemes cover the whole line";
}

TEST_F(EspeakEngineTest, EveryLanguageOfTheProgramIsAvailableAndSpeaks) {
    for (const app::LanguageInfo& language : app::Languages) {
        SCOPED_TRACE(language.Name);
        EXPECT_TRUE(m_engine.Available(language.Id));
        EXPECT_TRUE(m_engine.AvailableIds().contains(language.Id));
        Voice voice;
        voice.LanguageId = language.Id;
        const SpeechRecording r = SpeakAndWait(u"abc"_s, voice);
        EXPECT_EQ(r.End, EndReason::Done);
        EXPECT_GT(r.Pcm.size(), static_cast<size_t>(kRate / 10));
    }
}

TEST_F(EspeakEngineTest, UnknownLanguageIsNotAvailableAndFailsWithoutAudio) {
    for (const qint16 id : {qint16{9999}, qint16{0}, qint16{-1}, qint16{1080}}) {
        EXPECT_FALSE(m_engine.Available(id)) << id;
        EXPECT_FALSE(m_engine.AvailableIds().contains(id)) << id;
        Voice voice;
        voice.LanguageId = id;
        const SpeechRecording r = SpeakAndWait(u"Hello"_s, voice);
        EXPECT_EQ(r.End, EndReason::Failed) << id;
        EXPECT_TRUE(r.Pcm.empty()) << "no fallback to another language";
    }
}

struct HostileCase {
    const char* Name;
    QString Text;
    /// Words of the text that are spoken, markup included, each cut out by a word event.
    QStringList Spoken = {};
    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.Name; }
};

class HostileTextTest : public EspeakEngineTest,
                        public ::testing::WithParamInterface<HostileCase> {};

// Each text ends with the word "tail": its word event proves that nothing cut the text short
// or shifted the offsets, and a plain line spoken before and after shows that nothing changed
// the voice, the rate or the pitch.
TEST_P(HostileTextTest, IsSpokenAsPlainTextAndChangesNothing) {
    const QString plain = u"The quick brown fox jumps over the lazy dog."_s;
    const SpeechRecording before = SpeakAndWait(plain);
    const QString text = GetParam().Text + u" tail"_s;
    const SpeechRecording r = SpeakAndWait(text);
    ASSERT_EQ(r.End, EndReason::Done);
    ASSERT_FALSE(r.Words.empty());
    EXPECT_EQ(Cut(text, r.Words.back()), u"tail"_s) << Describe(text, r.Words);
    EXPECT_EQ(r.Words.back().Offset, text.size() - 4);
    QStringList cuts;
    for (const WordEvent& word : r.Words) {
        EXPECT_LE(word.Offset + word.Length, text.size());
        cuts.append(Cut(text, word));
    }
    for (const QString& word : GetParam().Spoken)
        EXPECT_TRUE(cuts.contains(word)) << word.toStdString() << " in " << Describe(text, r.Words);

    const SpeechRecording after = SpeakAndWait(plain);
    ASSERT_EQ(after.End, EndReason::Done);
    const double lengthRatio = double(after.Pcm.size()) / double(before.Pcm.size());
    EXPECT_NEAR(lengthRatio, 1.0, 0.03) << "the rate stayed";
    const double pitchRatio =
        test::MedianPitchHz(after.Pcm, kRate) / test::MedianPitchHz(before.Pcm, kRate);
    EXPECT_NEAR(pitchRatio, 1.0, 0.05) << "the pitch and voice stayed";
}

QString WithNul() {
    QString text = u"one"_s;
    text.append(QChar(0));
    text.append(u"two"_s);
    return text;
}

QString Controls() {
    QString text;
    for (char16_t c = 1; c < 0x20; ++c)
        text += QChar(c) + u"x"_s;
    return text + QChar(0x7F) + QChar(0x85) + QChar(0x9B);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HostileTextTest,
    ::testing::Values(
        HostileCase{"SpeakTag", u"<speak>hello</speak>"_s, {u"speak"_s, u"hello"_s}},
        HostileCase{"Prosody",
                    u"<prosody rate=\"x-slow\" pitch=\"x-high\">slow</prosody>"_s,
                    {u"prosody"_s, u"rate"_s, u"pitch"_s, u"slow"_s}},
        HostileCase{"VoiceTag",
                    u"<voice gender=\"female\" xml:lang=\"de\">hallo</voice>"_s,
                    {u"voice"_s, u"gender"_s, u"female"_s, u"hallo"_s}},
        HostileCase{"Break", u"a<break time=\"100s\"/>b"_s, {u"break"_s, u"time"_s, u"100"_s}},
        HostileCase{
            "Audio", u"<audio src=\"/etc/passwd\"/>x"_s, {u"audio"_s, u"src"_s, u"passwd"_s}},
        HostileCase{"Entities", u"&lt;&amp;&#0;&#x1;"_s, {u"lt"_s, u"amp"_s}},
        HostileCase{"Phonemes", u"[[h@l'oU w'3:ld]]"_s, {u"h"_s, u"ld"_s}},
        // The synthesiser reads a Ctrl-A followed by a number and a letter as a command
        // (speed, pitch, volume) when it sees one.
        HostileCase{"EmbeddedCommands",
                    u"\u0001"
                    "80S \u0001"
                    "99P \u0001"
                    "1V slow"_s,
                    {u"80"_s, u"S"_s, u"slow"_s}},
        HostileCase{"Nul", WithNul(), {u"one"_s, u"two"_s}}, HostileCase{"Controls", Controls()},
        HostileCase{"LoneSurrogates", QString(QChar(0xD800)) + u"x"_s + QChar(0xDC00)},
        HostileCase{"Brackets", u"]]>[[<!--<![CDATA["_s, {u"CDATA"_s}},
        HostileCase{"ManySpaces", u"x"_s + QString(100000, u' ')}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EspeakEngineTest, LongTextIsAcceptedAndCanBeCancelled) {
    QString text;
    while (text.size() < 100000)
        text += u"Grüße <speak> [[a]] 😀 "_s;
    auto [request, recorder] = Recorded(text);
    const RequestId id = m_engine.Speak(std::move(request));
    ASSERT_TRUE(recorder->WaitUntil([](const SpeechRecording& r) { return r.Words.size() >= 5; }));
    m_engine.Cancel(id);
    ASSERT_TRUE(recorder->WaitEnd());
    const SpeechRecording r = recorder->Snapshot();
    EXPECT_EQ(r.End, EndReason::Cancelled);
    for (const WordEvent& word : r.Words)
        EXPECT_LE(word.Offset + word.Length, text.size());
}

TEST_F(EspeakEngineTest, CancelFromACallbackStopsAfterThatBlock) {
    auto [request, recorder] = Recorded(LongText());
    std::atomic<RequestId> id{0};
    std::atomic<int> blocks{0};
    recorder->AfterBlock = [&](RequestId current) {
        if (++blocks == 3) m_engine.Cancel(current);
    };
    id = m_engine.Speak(std::move(request));
    ASSERT_TRUE(recorder->WaitEnd());
    const SpeechRecording r = recorder->Snapshot();
    EXPECT_EQ(r.End, EndReason::Cancelled);
    EXPECT_EQ(r.Blocks.size(), 3u) << "no audio after the block in which it was cancelled";
    EXPECT_EQ(r.EndCalls, 1);
    EXPECT_FALSE(r.EventAfterEnd);
}

TEST_F(EspeakEngineTest, CancelFromAnotherThreadStopsWithinOneBlock) {
    auto [request, recorder] = Recorded(LongText());
    const RequestId id = m_engine.Speak(std::move(request));
    ASSERT_TRUE(recorder->WaitBlocks(2));
    m_engine.Cancel(id);
    const size_t atCancel = recorder->Snapshot().Blocks.size();
    ASSERT_TRUE(recorder->WaitEnd());
    const SpeechRecording r = recorder->Snapshot();
    EXPECT_EQ(r.End, EndReason::Cancelled);
    EXPECT_LE(r.Blocks.size(), atCancel + 1);
}

TEST_F(EspeakEngineTest, CancelledQueuedRequestNeverStartsAndLaterOnesRun) {
    auto [first, firstRecorder] = Recorded(LongText());
    auto [second, secondRecorder] = Recorded(u"never"_s);
    auto [third, thirdRecorder] = Recorded(u"Three."_s);
    std::atomic<bool> thirdStarted{false};
    std::atomic<bool> secondEndedBeforeThird{false};
    second.Callbacks.End = [&, end = second.Callbacks.End](RequestId id, EndReason reason) {
        secondEndedBeforeThird = !thirdStarted;
        end(id, reason);
    };
    third.Callbacks.Audio = [&, audio = third.Callbacks.Audio](RequestId id,
                                                               std::span<const qint16> block) {
        thirdStarted = true;
        audio(id, block);
    };
    const RequestId firstId = m_engine.Speak(std::move(first));
    const RequestId secondId = m_engine.Speak(std::move(second));
    m_engine.Speak(std::move(third));
    ASSERT_TRUE(firstRecorder->WaitBlocks(1));
    m_engine.Cancel(secondId);
    m_engine.Cancel(firstId);
    ASSERT_TRUE(thirdRecorder->WaitEnd());
    EXPECT_EQ(firstRecorder->Snapshot().End, EndReason::Cancelled);
    const SpeechRecording skipped = secondRecorder->Snapshot();
    EXPECT_EQ(skipped.End, EndReason::Cancelled);
    EXPECT_TRUE(skipped.Pcm.empty());
    EXPECT_TRUE(skipped.Words.empty());
    EXPECT_TRUE(secondEndedBeforeThird);
    EXPECT_EQ(thirdRecorder->Snapshot().End, EndReason::Done);
}

TEST_F(EspeakEngineTest, CancelOfUnknownOrFinishedIdDoesNothing) {
    const SpeechRecording done = SpeakAndWait(u"Done."_s);
    ASSERT_EQ(done.End, EndReason::Done);
    auto [request, recorder] = Recorded(u"Still spoken in full."_s);
    recorder->AfterBlock = [this](RequestId current) {
        m_engine.Cancel(current - 1);  // the finished one
        m_engine.Cancel(current + 1000);
        m_engine.Cancel(0);
    };
    m_engine.Speak(std::move(request));
    ASSERT_TRUE(recorder->WaitEnd());
    const SpeechRecording r = recorder->Snapshot();
    EXPECT_EQ(r.End, EndReason::Done);
    EXPECT_EQ(r.EndCalls, 1);
}

TEST(EspeakEngine, DestructorWithWorkQueuedCancelsItAll) {
    std::list<SpeechRecorder> recorders;
    {
        EspeakEngine engine;
        for (int i = 0; i < 10; ++i) {
            SpeechRequest request;
            request.Text = LongText();
            request.Callbacks = recorders.emplace_back().Callbacks();
            engine.Speak(std::move(request));
        }
        ASSERT_TRUE(recorders.front().WaitBlocks(1));
    }
    // Every End ran before the destructor returned.
    for (SpeechRecorder& recorder : recorders) {
        const SpeechRecording r = recorder.Snapshot();
        EXPECT_EQ(r.End, EndReason::Cancelled);
        EXPECT_EQ(r.EndCalls, 1);
    }
    EXPECT_TRUE(
        std::all_of(std::next(recorders.begin()), recorders.end(),
                    [](SpeechRecorder& recorder) { return recorder.Snapshot().Pcm.empty(); }))
        << "queued requests never start";
}

TEST(EspeakEngine, SecondLiveEngineThrowsAndAnotherMayFollow) {
    {
        EspeakEngine engine;
        EXPECT_THROW(EspeakEngine second, platform::PlatformError);
        EXPECT_TRUE(engine.Available(1033)) << "the first engine is untouched";
    }
    EspeakEngine again;
    SpeechRecorder recorder;
    SpeechRequest request;
    request.Text = u"Again."_s;
    request.Callbacks = recorder.Callbacks();
    again.Speak(std::move(request));
    ASSERT_TRUE(recorder.WaitEnd());
    EXPECT_EQ(recorder.Snapshot().End, EndReason::Done);
}

TEST_F(EspeakEngineTest, TwoCharactersInOneLanguageSoundDifferent) {
    const QString text = u"Hello, I am reading your conversation aloud."_s;
    const Voice low{1033, 0, 80, Gender::Male, 40};
    const Voice high{1033, 0, 260, Gender::Female, 25};
    const SpeechRecording a = SpeakAndWait(text, low);
    const SpeechRecording b = SpeakAndWait(text, high);
    ASSERT_EQ(a.End, EndReason::Done);
    ASSERT_EQ(b.End, EndReason::Done);
    EXPECT_NE(a.Pcm, b.Pcm);
    const double lowHz = test::MedianPitchHz(a.Pcm, kRate);
    const double highHz = test::MedianPitchHz(b.Pcm, kRate);
    EXPECT_GT(lowHz, 0);
    EXPECT_GT(highHz, lowHz * 1.5) << lowHz << " Hz against " << highHz << " Hz";

    const SpeechRecording slow = SpeakAndWait(text, Voice{1033, 100});
    const SpeechRecording fast = SpeakAndWait(text, Voice{1033, 250});
    EXPECT_GT(double(slow.Pcm.size()), double(fast.Pcm.size()) * 1.6);
}

TEST_F(EspeakEngineTest, GlobalSpeedAndVolumeApply) {
    const QString text = u"Settings apply to the next request."_s;
    const SpeechRecording normal = SpeakAndWait(text);
    m_engine.SetSpeedFactor(200);
    EXPECT_EQ(m_engine.SpeedFactor(), 200);
    const SpeechRecording faster = SpeakAndWait(text);
    EXPECT_LT(double(faster.Pcm.size()), double(normal.Pcm.size()) * 0.7);
    m_engine.SetSpeedFactor(10);
    EXPECT_EQ(m_engine.SpeedFactor(), 50) << "clamped";
    m_engine.SetSpeedFactor(100);

    const auto peak = [](const SpeechRecording& r) {
        int most = 0;
        for (const qint16 sample : r.Pcm)
            most = std::max(most, std::abs(int{sample}));
        return most;
    };
    m_engine.SetVolume(0);
    EXPECT_EQ(peak(SpeakAndWait(text)), 0);
    m_engine.SetVolume(150);
    EXPECT_EQ(m_engine.Volume(), 100) << "clamped";
    SpeechRequest half;
    half.Text = text;
    half.Volume = 50;
    const int full = peak(normal);
    EXPECT_NEAR(peak(SpeakAndWait(std::move(half))), full / 2, full / 10);
}

TEST_F(EspeakEngineTest, VolumeChangeAppliesFromTheNextBlock) {
    auto [request, recorder] = Recorded(u"A line long enough for a few blocks of audio."_s);
    recorder->AfterBlock = [this](RequestId) { m_engine.SetVolume(0); };
    m_engine.Speak(std::move(request));
    ASSERT_TRUE(recorder->WaitEnd());
    const SpeechRecording r = recorder->Snapshot();
    ASSERT_GT(r.Blocks.size(), 2u);
    EXPECT_TRUE(std::all_of(r.Pcm.begin() + static_cast<long>(r.Blocks.front()), r.Pcm.end(),
                            [](qint16 sample) { return sample == 0; }));
}

}  // namespace
