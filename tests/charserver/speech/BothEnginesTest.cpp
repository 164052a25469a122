// The program's two engines say the same demo lines: each makes speech of a plausible length
// with its words inside it, and the program's speaker passes the line-speaker contract.

#include "charserver/speech/PcmAnalysis.h"
#include "charserver/speech/SpeechRecorder.h"
#include "charserver/speech/espeak/EspeakEngine.h"
#include "charserver/speech/flite/FliteEngine.h"
#include "charserver/voice/ChoosingLineSpeaker.h"
#include "charserver/voice/EngineLineSpeaker.h"
#include "charserver/voice/LineSpeakerContract.h"

#include <gtest/gtest.h>

#include <list>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;
using test::SpeechRecorder;
using test::SpeechRecording;

const QString kDemoLines[] = {
    u"hello hello (wave) what did I miss?"_s,
    u"back! did you see the pictures (p)? I put them up last night, the ones from the lake"_s,
    u"back from my meeting, what did I miss? ;)"_s,
};

class BothEnginesTest : public ::testing::TestWithParam<speech::SynthesizerKind (*)()> {};

TEST_P(BothEnginesTest, DemoLinesAreSpeechOfAPlausibleLengthWithTheirWordsInside) {
    const speech::SynthesizerKind kind = GetParam()();
    const std::unique_ptr<speech::Synthesizer> engine = kind.Start();
    std::list<SpeechRecorder> recorders;
    for (const QString& text : kDemoLines) {
        SCOPED_TRACE(text.toStdString());
        SpeechRecorder& recorder = recorders.emplace_back();
        speech::SpeechRequest request;
        request.Text = text;
        request.Callbacks = recorder.Callbacks();
        engine->Speak(std::move(request));
        ASSERT_TRUE(recorder.WaitEnd());
        const SpeechRecording r = recorder.Snapshot();
        EXPECT_EQ(r.End, speech::EndReason::Done);
        const double seconds = double(r.Pcm.size()) / kind.SampleRate;
        EXPECT_GT(seconds, text.size() * 0.03);
        EXPECT_LT(seconds, text.size() * 0.15);
        // Speech, not a hum: several stretches of sound with pauses between.
        EXPECT_GE(test::SpeechSegments(r.Pcm, kind.SampleRate, kind.SampleRate / 20).size(), 2u);
        ASSERT_GE(r.Words.size(), 5u);
        for (const speech::WordEvent& word : r.Words) {
            EXPECT_GE(word.Sample, 0);
            EXPECT_LT(word.Sample, qint64(r.Pcm.size()));
        }
        EXPECT_FALSE(r.Phonemes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BothEnginesTest,
                         ::testing::Values(&speech::EspeakEngine::Kind, &speech::FliteEngine::Kind),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("Espeak") : std::string("Flite");
                         });

}  // namespace

namespace conformance {

struct FliteSpeaker {};
template <>
struct SpeakerHarness<FliteSpeaker> {
    qint16 Language = 1033;
    std::unique_ptr<LineSpeaker> Make() const {
        return std::make_unique<EngineLineSpeaker>(speech::FliteEngine::Kind());
    }
};

/// The program's: Flite for English before espeak-ng for every language.
struct ProgramSpeaker {};
template <>
struct SpeakerHarness<ProgramSpeaker> {
    qint16 Language = 1033;
    std::unique_ptr<LineSpeaker> Make() const {
        std::vector<std::unique_ptr<LineSpeaker>> speakers;
        speakers.push_back(std::make_unique<EngineLineSpeaker>(speech::FliteEngine::Kind()));
        speakers.push_back(std::make_unique<EngineLineSpeaker>(speech::EspeakEngine::Kind()));
        return std::make_unique<ChoosingLineSpeaker>(std::move(speakers));
    }
};

using Speakers = ::testing::Types<FliteSpeaker, ProgramSpeaker>;
INSTANTIATE_TYPED_TEST_SUITE_P(Flite, LineSpeakerContract, Speakers);

}  // namespace conformance
}  // namespace parlovox::platform
