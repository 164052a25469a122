#include "charserver/audio/AudioStream.h"
#include "charserver/audio/Mixer.h"
#include "charserver/voice/ChoosingLineSpeaker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

/// What the speakers were asked, in order.
struct Calls {
    std::vector<QString> Log;
};

/// A speaker of some languages at a rate, with a voice of its own for each; lines finish at once.
class ScriptedSpeaker final : public LineSpeaker {
public:
    ScriptedSpeaker(QString name, std::vector<qint16> languages, int rate, Calls& calls)
        : m_name(std::move(name)),
          m_languages(std::move(languages)),
          m_rate(rate),
          m_calls(calls) {}

    [[nodiscard]] audio::PcmFormat Format() const override { return {m_rate, 1}; }
    [[nodiscard]] bool Speaks(qint16 language) override {
        return std::ranges::find(m_languages, language) != m_languages.end();
    }
    [[nodiscard]] QList<VoiceChoice> Voices(qint16 language) override {
        if (!Speaks(language)) return {};
        return {{m_name + u"/a"_s, m_name + u" a"_s}, {m_name + u"/b"_s, m_name + u" b"_s}};
    }
    [[nodiscard]] QString VoiceFor(const SpokenLine& line) override {
        return line.VoiceId.startsWith(m_name) ? line.VoiceId : m_name + u"/a"_s;
    }
    void SetSpeedPercent(int percent) override {
        m_calls.Log.push_back(m_name + u" speed "_s + QString::number(percent));
    }
    [[nodiscard]] qint64 EstimateUs(const SpokenLine&) const override { return m_rate; }
    qint64 Speak(const SpokenLine& line, std::shared_ptr<audio::AudioStream> stream,
                 LineEvents) override {
        m_calls.Log.push_back(m_name + u" says "_s + line.Text);
        stream->Finish();
        return ++m_last;
    }
    void Cancel(qint64 line) override {
        m_calls.Log.push_back(m_name + u" cancels "_s + QString::number(line));
    }

private:
    QString m_name;
    std::vector<qint16> m_languages;
    int m_rate;
    Calls& m_calls;
    qint64 m_last = 0;
};

constexpr qint16 kEnglish = 1033;
constexpr qint16 kGerman = 1031;
constexpr qint16 kFrench = 1036;

/// An English-only speaker at 16 kHz before one of English and German at 22 kHz.
class ChoosingLineSpeakerTest : public ::testing::Test {
protected:
    ChoosingLineSpeakerTest() {
        std::vector<std::unique_ptr<LineSpeaker>> speakers;
        speakers.push_back(std::make_unique<ScriptedSpeaker>(
            u"first"_s, std::vector<qint16>{kEnglish}, 16000, calls));
        speakers.push_back(std::make_unique<ScriptedSpeaker>(
            u"all"_s, std::vector<qint16>{kEnglish, kGerman}, 22050, calls));
        speaker = std::make_unique<ChoosingLineSpeaker>(std::move(speakers));
    }

    qint64 Say(const SpokenLine& line) {
        return speaker->Speak(line, mixer.Open(speaker->FormatFor(line)), {});
    }

    Calls calls;
    audio::Mixer mixer{audio::PcmFormat{44100, 2}};
    std::unique_ptr<ChoosingLineSpeaker> speaker;
};

TEST_F(ChoosingLineSpeakerTest, EachLineGoesToTheSpeakerOfItsVoiceOrElseOfItsLanguage) {
    struct Case {
        const char* Name;
        qint16 Language;
        QString VoiceId;
        QString Speaker;
        int Rate;
    };
    const Case cases[] = {
        {"English, no choice: the first", kEnglish, {}, u"first"_s, 16000},
        {"German: the one that speaks it", kGerman, {}, u"all"_s, 22050},
        {"English in a chosen voice of the second", kEnglish, u"all/b"_s, u"all"_s, 22050},
        {"a chosen voice no longer there", kEnglish, u"gone/x"_s, u"first"_s, 16000},
        {"a voice of another language", kGerman, u"first/a"_s, u"all"_s, 22050},
        {"a language nobody speaks: the last", kFrench, {}, u"all"_s, 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        calls.Log.clear();
        const SpokenLine line{u"hi"_s, c.Language, {}, c.VoiceId};
        EXPECT_EQ(speaker->FormatFor(line).SampleRate, c.Rate);
        EXPECT_EQ(speaker->EstimateUs(line), c.Rate);
        Say(line);
        EXPECT_EQ(calls.Log, std::vector<QString>({c.Speaker + u" says hi"_s}));
    }
    EXPECT_EQ(speaker->Format().SampleRate, 22050) << "the speaker of every language";
}

TEST_F(ChoosingLineSpeakerTest, OffersTheVoicesOfEverySpeakerOfTheLanguage) {
    const QList<VoiceChoice> english = speaker->Voices(kEnglish);
    ASSERT_EQ(english.size(), 4);
    EXPECT_EQ(english[0].Id, u"first/a"_s);
    EXPECT_EQ(english[3].Id, u"all/b"_s);
    EXPECT_EQ(speaker->Voices(kGerman).size(), 2);
    EXPECT_TRUE(speaker->Voices(kFrench).isEmpty());
    EXPECT_TRUE(speaker->Speaks(kGerman));
    EXPECT_FALSE(speaker->Speaks(kFrench));

    EXPECT_EQ(speaker->VoiceFor({u""_s, kEnglish, {}, {}}), u"first/a"_s);
    EXPECT_EQ(speaker->VoiceFor({u""_s, kEnglish, {}, u"all/b"_s}), u"all/b"_s);
    EXPECT_EQ(speaker->VoiceFor({u""_s, kEnglish, {}, u"gone/x"_s}), u"first/a"_s);
}

TEST_F(ChoosingLineSpeakerTest, CancelReachesTheSpeakerOfTheLineAndNothingElse) {
    const qint64 english = Say({u"one"_s, kEnglish, {}, {}});
    const qint64 german = Say({u"eins"_s, kGerman, {}, {}});
    const qint64 secondEnglish = Say({u"two"_s, kEnglish, {}, {}});
    EXPECT_NE(english, german);
    EXPECT_NE(english, secondEnglish);
    EXPECT_GT(english, 0);
    calls.Log.clear();
    speaker->Cancel(german);
    speaker->Cancel(secondEnglish);
    speaker->Cancel(0);
    speaker->Cancel(1);  // smaller than any number given
    EXPECT_EQ(calls.Log, std::vector<QString>({u"all cancels 1"_s, u"first cancels 2"_s}));

    calls.Log.clear();
    speaker->SetSpeedPercent(150);
    EXPECT_EQ(calls.Log, std::vector<QString>({u"first speed 150"_s, u"all speed 150"_s}));
}

}  // namespace
}  // namespace parlovox::platform
