#include "charserver/audio/Mixer.h"
#include "charserver/voice/ChoosingLineSpeaker.h"
#include "charserver/voice/EngineLineSpeaker.h"
#include "charserver/voice/LineSampleSpeaker.h"
#include "support/FakeSynthesizer.h"
#include "support/ToneSpeaker.h"

#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

class LineSampleSpeakerTest : public ::testing::Test {
protected:
    test::ToneSpeaker speaker;
    audio::Mixer mixer{{44100, 2}};
    QStringList devices;
    std::optional<LineSampleSpeaker> sample{
        LineSampleSpeaker::Parts{speaker, mixer, [this](const QString& d) { devices << d; }}};
};

// The settings window's values become the mixer's and the speaker's, spoken audio off or not; a
// device is opened only when it changes, and each sample ends the one before.
TEST_F(LineSampleSpeakerTest, SaysTheSampleInEnglishWithTheSettingsGivenInPlaceOfTheLastOne) {
    sample->Say(u"Hello there"_s, {false, 40, 150, u"headset"_s});
    ASSERT_EQ(speaker.Lines.size(), 1);
    EXPECT_EQ(speaker.Lines[0].Text, u"Hello there"_s);
    EXPECT_EQ(speaker.Lines[0].Language, 1033);
    EXPECT_TRUE(speaker.Lines[0].VoiceId.isEmpty()) << "the usual English voice";
    EXPECT_EQ(speaker.SpeedPercent, 150);
    EXPECT_FLOAT_EQ(float(mixer.MasterVolume()), 0.4F);
    EXPECT_FALSE(mixer.Muted());
    EXPECT_EQ(mixer.StreamCount(), 1);
    EXPECT_EQ(devices, QStringList{u"headset"_s});

    sample->Say(u"Hello there"_s, {true, 100, 60, u"headset"_s});
    EXPECT_EQ(speaker.Cancelled, QList<qint64>{1});
    EXPECT_EQ(speaker.SpeedPercent, 60);
    EXPECT_DOUBLE_EQ(mixer.MasterVolume(), 1.0);
    EXPECT_EQ(devices, QStringList{u"headset"_s});

    sample->Say(u"Hello there"_s, {true, 100, 100, {}});
    EXPECT_EQ(devices, (QStringList{u"headset"_s, {}}));
    sample.reset();
    EXPECT_EQ(speaker.Cancelled, (QList<qint64>{1, 2, 3})) << "the window closed: silence";
}

// The names come from the engines that start, in the order the program tries them.
TEST(LineSampleSpeakerEngines, NamesTheEnginesThatStarted) {
    struct Case {
        const char* name;
        bool englishFails;
        bool everyFails;
        SpeechEngines engines;
    };
    const Case cases[] = {
        {"both start", false, false, {u"Flite"_s, u"espeak-ng"_s}},
        {"the English one fails", true, false, {u"espeak-ng"_s, u"espeak-ng"_s}},
        {"the English one alone", false, true, {u"Flite"_s, {}}},
        {"none starts", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speech::SynthesizerKind english = test::FakeSynthesizer::Kind(c.englishFails, {1033});
        english.Name = u"Flite"_s;
        speech::SynthesizerKind every = test::FakeSynthesizer::Kind(c.everyFails);
        every.Name = u"espeak-ng"_s;
        std::vector<std::unique_ptr<LineSpeaker>> speakers;
        speakers.push_back(std::make_unique<EngineLineSpeaker>(english));
        speakers.push_back(std::make_unique<EngineLineSpeaker>(every));
        ChoosingLineSpeaker speaker(std::move(speakers));
        audio::Mixer mixer;
        LineSampleSpeaker sample({speaker, mixer, [](const QString&) {}});
        EXPECT_EQ(sample.Engines(), c.engines);
    }
}

}  // namespace
}  // namespace parlovox::platform
