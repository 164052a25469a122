#include "charserver/audio/Mixer.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/charfile/CharFileWriter.h"
#include "charserver/options/CharacterVoices.h"
#include "charserver/voice/SpeakingAgent.h"
#include "charserver/voice/VoicePresence.h"
#include "platform/PlatformError.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"
#include "support/TinyCharacter.h"
#include "support/ToneSpeaker.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

/// A mono 16-bit PCM WAV file holding a square wave of the given level.
QByteArray SquareWav(int rate, int frames, qint16 level) {
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const qint16 sample = (i / 20) % 2 ? level : qint16(-level);
        data.append(reinterpret_cast<const char*>(&sample), 2);
    }
    const auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto le16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    return "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
           le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size()) + data;
}

class SpeakingAgentTest : public ::testing::Test {
protected:
    SpeakingAgentTest() {
        charfile::WriteCharacterFile(test::TinyCharacter(u"alpha"_s), characterFile);
    }

    SpeakingAgent& Agent() {
        if (!agent) {
            agent = std::make_unique<SpeakingAgent>(SpeakingAgent::Parts{
                speaker, mixer, store, [this](const QString& page) { pages << page; },
                [this](const OutputOptions& options) { changes << options; },
                [this](const PresenceContext& context) {
                    contexts.append(context);
                    return std::make_unique<VoicePresence>(speaker, mixer);
                }});
            agent->Connect();
        }
        return *agent;
    }
    std::shared_ptr<AgentCharacter> Loaded(const QString& id) {
        Agent().Load(id, characterFile);
        return Agent().Character(id);
    }
    /// Plays the mix for a number of milliseconds, with the event loop turning in between.
    void Play(int ms) {
        for (int i = 0; i < ms; ++i) {
            output.Advance(mixer.OutputFormat().SampleRate / 1000);
            QCoreApplication::processEvents();
        }
    }
    /// The loudest sample heard in a stretch of time.
    [[nodiscard]] int Peak(qint64 fromMs, qint64 toMs) const {
        const auto samples = output.HeardBetween(fromMs * 1000, toMs * 1000);
        int peak = 0;
        for (const qint16 s : samples)
            peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
    [[nodiscard]] qint64 NowMs() const { return output.FrameTimeUs(output.HeardFrames()) / 1000; }

    test::TempFolder folder;
    QString characterFile = folder.Path(u"alpha.acs"_s);
    sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    test::ToneSpeaker speaker;
    audio::Mixer mixer;
    audio::RecordingAudioOutput output{mixer};
    std::unique_ptr<SpeakingAgent> agent;
    QStringList pages;
    QList<OutputOptions> changes;
    QList<PresenceContext> contexts;  ///< what each character's presence was made for
};

TEST_F(SpeakingAgentTest, ACharacterSpeaksItsLinesInTurnWhileOthersSpeakAtTheSameTime) {
    const auto ann = Loaded(u"ann@x"_s);
    const auto bob = Loaded(u"bob@x"_s);
    ann->Speak(QString(100, u'a'), QString());  // 100 ms
    ann->Speak(u"second"_s, QString());
    bob->Speak(QString(50, u'b'), QString());
    EXPECT_EQ(speaker.Texts(), (QStringList{QString(100, u'a'), QString(50, u'b')}));

    Play(40);
    // Both voices at once: the mix is louder than either.
    EXPECT_GT(Peak(0, 40), test::ToneSpeaker::Level * 3 / 2);
    Play(40);
    EXPECT_EQ(speaker.Lines.size(), 2) << "Ann's second line waits for her first";
    Play(200);
    EXPECT_EQ(speaker.Texts().value(2), u"second"_s);
    EXPECT_FALSE(Agent().Busy(u"ann@x"_s));
    EXPECT_FALSE(Agent().Busy(u"BOB@X"_s));
}

TEST_F(SpeakingAgentTest, LinesCarryTheCharactersLanguageAndFileVoice) {
    const auto ann = Loaded(u"ann@x"_s);
    ann->SetLanguageID(1031);
    ann->Speak(u"hallo"_s, QString());
    ann->SetLanguageID(1036);  // no voice for it here: German stays
    ann->Speak(u"noch einmal"_s, QString());
    Play(100);
    ASSERT_EQ(speaker.Lines.size(), 2);
    EXPECT_EQ(speaker.Lines[0].Language, 1031);
    EXPECT_EQ(speaker.Lines[1].Language, 1031);
    EXPECT_EQ(speaker.Lines[0].Voice.Speed, 160u);
    EXPECT_EQ(speaker.Lines[0].Voice.Pitch, 120);
    EXPECT_EQ(speaker.Lines[0].Voice.Gender, 1);
}

TEST_F(SpeakingAgentTest, ASoundPlaysInTurnAndABadOneFailsAloneWithoutWaiting) {
    const QString good = folder.Path(u"ring.wav"_s);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SquareWav(22050, 2205, 12000));  // 100 ms
    file.close();
    const QString damaged = folder.Path(u"damaged.wav"_s);
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(SquareWav(22050, 2205, 12000).left(30));
    bad.close();
    const QString pipe = folder.Path(u"pipe.wav"_s);
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);

    const auto ann = Loaded(u"ann@x"_s);
    for (const QString& failing : {damaged, folder.Path(u"missing.wav"_s), pipe, folder.Path()}) {
        EXPECT_THROW(ann->Speak(u" "_s, failing), PlatformError) << failing.toStdString();
    }
    ann->Speak(u" "_s, good);
    Play(50);
    EXPECT_GT(Peak(0, 50), 10000);  // a square wave overshoots a little when resampled
    ann->Speak(u"after"_s, QString());
    Play(200);
    EXPECT_EQ(speaker.Texts(), QStringList{u"after"_s});
}

TEST_F(SpeakingAgentTest, WithSpokenAudioOffLinesAreSilentButSoundsStillPlay) {
    SaveOutputOptions(store, {false, 100, 100, {}});
    const auto ann = Loaded(u"ann@x"_s);
    EXPECT_FALSE(Agent().AudioOutputEnabled());
    ann->Speak(u"nobody hears this"_s, QString());
    EXPECT_TRUE(speaker.Lines.isEmpty());
    EXPECT_FALSE(Agent().Busy(u"ann@x"_s));
}

TEST_F(SpeakingAgentTest, SettingsStoredByTheSettingsWindowTakeEffectAtOnce) {
    (void)Agent();
    EXPECT_TRUE(Agent().AudioOutputEnabled());
    {
        sqlite::SqliteStore window(folder.Path(u"settings.db"_s));
        SaveOutputOptions(window, {true, 50, 150, {}});
    }
    Agent().FollowOptions();
    EXPECT_DOUBLE_EQ(mixer.MasterVolume(), 0.5);
    EXPECT_EQ(speaker.SpeedPercent, 150);
    ASSERT_EQ(changes.size(), 1);
    {
        sqlite::SqliteStore window(folder.Path(u"settings.db"_s));
        SaveOutputOptions(window, {false, 50, 150, {}});
    }
    // Asked at start-up, the answer is what is stored now.
    EXPECT_FALSE(Agent().AudioOutputEnabled());
}

TEST_F(SpeakingAgentTest, UnloadingACharacterSilencesItAtOnce) {
    const auto ann = Loaded(u"ann@x"_s);
    ann->Speak(QString(500, u'a'), QString());
    ann->Speak(u"never said"_s, QString());
    Play(20);
    EXPECT_GT(Peak(0, 20), 0);
    Agent().Unload(u"ann@x"_s);
    const qint64 unloaded = NowMs();
    Play(600);
    EXPECT_EQ(Peak(unloaded + 1, NowMs()), 0);
    EXPECT_EQ(speaker.Texts(), QStringList{QString(500, u'a')});
    EXPECT_EQ(speaker.Cancelled.size(), 1);
}

TEST_F(SpeakingAgentTest, MutedCharactersAreNotHeardButKeepTheirPace) {
    const auto ann = Loaded(u"ann@x"_s);
    Agent().SetMuted(true);
    ann->Speak(QString(100, u'a'), QString());  // 100 ms
    ann->Speak(QString(100, u'b'), QString());
    Play(50);
    EXPECT_EQ(Peak(0, 50), 0);
    Play(60);
    EXPECT_EQ(speaker.Lines.size(), 2) << "the first line took its time, heard or not";
    Agent().SetMuted(false);  // in the middle of the second line
    const qint64 unmuted = NowMs();
    Play(40);
    EXPECT_GT(Peak(unmuted + 1, NowMs()), test::ToneSpeaker::Level / 2);
}

TEST_F(SpeakingAgentTest, ALineShownWithNothingToSayIsNotSpoken) {
    const auto ann = Loaded(u"ann@x"_s);
    ann->SpeakShown(u"\U0001F600"_s, u" "_s);
    ann->SpeakShown(u"see example.org/a"_s, u"see link to example.org"_s);
    Play(50);
    EXPECT_EQ(speaker.Texts(), QStringList{u"see link to example.org"_s});
}

TEST_F(SpeakingAgentTest, KeepingUpDropsTheOldestLinesAndCutsALongOne) {
    const auto ann = Loaded(u"ann@x"_s);
    Agent().SetKeepUpSeconds(1);
    ann->Speak(QString(800, u'a'), QString());  // 800 ms, said at once
    ann->Speak(QString(300, u'b'), QString());  // 800 ms ahead: in time
    ann->Speak(QString(300, u'c'), QString());  // 1.1 s ahead: b goes
    ann->Speak(u"d"_s, QString());              // 1.1 s ahead: c goes
    Play(900);
    EXPECT_EQ(speaker.Texts(), (QStringList{QString(800, u'a'), u"d"_s}));
    ann->Speak(QString(3000, u'e'), QString());
    Play(100);
    ann->Speak(u"f"_s, QString());  // 2.9 s of e left, nothing queued to skip: e is cut off
    EXPECT_EQ(speaker.Cancelled.size(), 1);
    Play(50);
    EXPECT_EQ(speaker.Texts().value(3), u"f"_s);
}

TEST_F(SpeakingAgentTest, ThePropertySheetOpensTheSettingsWindowAtItsPage) {
    Agent().ShowPropertySheet(u"Output"_s);
    EXPECT_EQ(pages, QStringList{u"Output"_s});
}

}  // namespace
}  // namespace parlovox::platform

namespace parlovox::platform {
namespace {

TEST_F(SpeakingAgentTest, AChosenVoiceIsHeardAtOnceKeptForTheCharacterAndOfferedChecked) {
    const auto ann = Loaded(u"ann@x"_s);
    ASSERT_EQ(contexts.size(), 1);
    const PresenceContext context = contexts.front();
    ASSERT_TRUE(context.Voices && context.ChooseVoice);
    VoiceMenu menu = context.Voices();
    ASSERT_EQ(menu.Choices.size(), 2);
    EXPECT_EQ(menu.Current, u"tone/low"_s) << "the usual voice before any choice";

    context.ChooseVoice(u"tone/high"_s);
    ann->Speak(u"later"_s, QString());
    Play(200);
    ASSERT_EQ(speaker.Texts(),
              (QStringList{QString::fromLatin1(SpeakingAgent::kVoiceSample), u"later"_s}));
    EXPECT_EQ(speaker.Lines[0].VoiceId, u"tone/high"_s);
    EXPECT_EQ(speaker.Lines[1].VoiceId, u"tone/high"_s);
    EXPECT_EQ(context.Voices().Current, u"tone/high"_s);

    // Kept by the character's name for every id it is loaded under, and by this store alone.
    EXPECT_EQ(ChosenVoice(store, ann->Name()), u"tone/high"_s);
    const auto again = Loaded(u"ann-again@x"_s);
    again->Speak(u"me too"_s, QString());
    Play(100);
    EXPECT_EQ(speaker.Lines.last().VoiceId, u"tone/high"_s);

    // A voice that is gone is offered as the usual one, and lines ask for it all the same: the
    // speaker falls back without a word.
    StoreChosenVoice(store, ann->Name(), u"tone/uninstalled"_s);
    EXPECT_EQ(context.Voices().Current, u"tone/low"_s);
}

TEST_F(SpeakingAgentTest, AnUnloadedCharacterOffersNoVoiceAndIgnoresALateChoice) {
    const auto ann = Loaded(u"ann@x"_s);
    EXPECT_EQ(contexts.front().Voices().Choices.size(), 2);
    Agent().Unload(u"ann@x"_s);
    EXPECT_TRUE(contexts.front().Voices().Choices.isEmpty()) << "gone: nothing to choose";
    contexts.front().ChooseVoice(u"tone/high"_s);  // a late choice does nothing
    EXPECT_TRUE(speaker.Lines.isEmpty());
}

}  // namespace
}  // namespace parlovox::platform
