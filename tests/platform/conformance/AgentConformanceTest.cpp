// The contract of platform::Agent (written in its header), checked on every adapter.
// A new adapter joins by adding a harness below and its type to AgentAdapters.

#include "platform/PlatformError.h"
#include "platform/agent/charfile/CharFileWriter.h"
#include "platform/agent/desktop/audio/Mixer.h"
#include "platform/agent/desktop/audio/RecordingAudioOutput.h"
#include "platform/agent/null/NullAgent.h"
#include "platform/agent/recording/RecordingAgent.h"
#include "platform/agent/voice/SpeakingAgent.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"
#include "support/TinyCharacter.h"
#include "support/ToneSpeaker.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

/// Counts every notification, so a test can see that none came from inside a call.
class CountingSink final : public AgentEvents {
public:
    int count = 0;
    void DblClick(const QString&, qint16, qint16, qint32, qint32) override { ++count; }
    void Command(const QString&) override { ++count; }
    void IdleStart(const QString&) override { ++count; }
    void Restart() override { ++count; }
    void Shutdown() override { ++count; }
};

/// Makes an adapter with one character file it can load, and tells what it spoke.
template <typename Adapter>
struct Harness;

template <>
struct Harness<RecordingAgent> {
    explicit Harness(const QString& folder) {
        QFile file(folder + u"/alpha.acs"_s);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        RecordingAgent::Setup setup;
        setup.CharacterFolder = folder;
        setup.Files = {{u"alpha.acs"_s, u"alpha"_s}};
        setup.Languages = {1033, 1036};
        agent = std::make_unique<RecordingAgent>(setup);
        characterFile = file.fileName();
    }
    /// The texts spoken so far, in order, once everything queued has been performed.
    std::optional<QStringList> Spoken() const {
        QStringList texts;
        for (const AgentOperation& op : agent->Operations) {
            if (op.Op == u"Speak"_s) texts << op.Text;
        }
        return texts;
    }
    std::unique_ptr<RecordingAgent> agent;
    QString characterFile;
};

template <>
struct Harness<NullAgent> {
    explicit Harness(const QString& folder) : characterFile(folder + u"/alpha.acs"_s) {
        charfile::WriteCharacterFile(test::TinyCharacter(u"alpha"_s), characterFile);
    }
    std::optional<QStringList> Spoken() const { return std::nullopt; }  // it speaks nothing
    std::unique_ptr<NullAgent> agent = std::make_unique<NullAgent>();
    QString characterFile;
};

template <>
struct Harness<SpeakingAgent> {
    explicit Harness(const QString& folder)
        : characterFile(folder + u"/alpha.acs"_s), store(folder + u"/settings.db"_s) {
        charfile::WriteCharacterFile(test::TinyCharacter(u"alpha"_s), characterFile);
    }
    /// Plays the mix until every queued line has been spoken.
    std::optional<QStringList> Spoken() {
        for (int i = 0; i < 1000 && agent->Busy(u"ann@x"_s); ++i) {
            output.Advance(audio::PcmFormat{}.SampleRate / 100);
            QCoreApplication::processEvents();
        }
        return speaker.Texts();
    }
    QString characterFile;
    test::ToneSpeaker speaker;
    audio::Mixer mixer;
    audio::RecordingAudioOutput output{mixer};
    sqlite::SqliteStore store;
    std::unique_ptr<SpeakingAgent> agent =
        std::make_unique<SpeakingAgent>(SpeakingAgent::Parts{speaker, mixer, store, {}, {}, {}});
};

template <typename Adapter>
class AgentContract : public ::testing::Test {
protected:
    test::TempFolder folder;
    Harness<Adapter> harness{folder.Path()};
    Agent& agent = *harness.agent;
    CountingSink sink;

    void SetUp() override { agent.SetEventSink(&sink); }
    void TearDown() override { agent.SetEventSink(nullptr); }

    std::shared_ptr<AgentCharacter> Loaded(const QString& id = u"ann@x"_s) {
        agent.Connect();
        agent.Load(id, harness.characterFile);
        return agent.Character(id);
    }
};

using AgentAdapters = ::testing::Types<RecordingAgent, NullAgent, SpeakingAgent>;
TYPED_TEST_SUITE(AgentContract, AgentAdapters);

TYPED_TEST(AgentContract, LoadsAFileUnderAnIdThatComparesWithoutCase) {
    const auto character = this->Loaded(u"Ann@X"_s);
    EXPECT_FALSE(character->Name().isEmpty());
    EXPECT_EQ(this->agent.Character(u"ann@x"_s), character);
    // Loading the same id again, or a file that is not there, fails.
    EXPECT_THROW(this->agent.Load(u"ANN@x"_s, this->harness.characterFile), PlatformError);
    EXPECT_THROW(this->agent.Load(u"bob@x"_s, this->folder.Path(u"missing.acs"_s)), PlatformError);
    EXPECT_THROW((void)this->agent.Character(u"bob@x"_s), PlatformError);
}

TYPED_TEST(AgentContract, GettersReportTheStateAfterEveryQueuedRequest) {
    const auto character = this->Loaded();
    character->Show();
    character->Speak(u"a long line that is still being spoken"_s, QString());
    character->Hide();
    EXPECT_FALSE(character->Visible());  // at once, not when the speech has ended
    character->Show();
    EXPECT_TRUE(character->Visible());
    character->MoveTo(-40, 1234);
    EXPECT_EQ(character->Left(), -40);
    EXPECT_EQ(character->Top(), 1234);
    EXPECT_GT(character->Width(), 0);
    EXPECT_GT(character->Height(), 0);
    character->SetBalloonStyle(BalloonOn | BalloonAutoPace);
    EXPECT_EQ(character->BalloonStyle(), BalloonOn | BalloonAutoPace);
}

TYPED_TEST(AgentContract, ALanguageWithoutASpeechEngineLeavesTheOldOne) {
    const auto character = this->Loaded();
    character->SetLanguageID(1033);
    EXPECT_EQ(character->LanguageID(), 1033);
    character->SetLanguageID(0x7fff);  // no language has this id
    EXPECT_EQ(character->LanguageID(), 1033);
}

TYPED_TEST(AgentContract, RequestsReturnAtOnceWithTheirOwnIds) {
    const auto character = this->Loaded();
    const AgentRequest show = character->Show();
    const AgentRequest move = character->MoveTo(1, 2);
    const AgentRequest speak = character->Speak(u"hi"_s, QString());
    EXPECT_NE(show, move);
    EXPECT_NE(move, speak);
    EXPECT_NE(show, speak);
}

TYPED_TEST(AgentContract, StopEndsTheAnimationButKeepsWhatIsQueued) {
    const auto character = this->Loaded();
    character->Show();
    character->Speak(u"one"_s, QString());
    character->Stop();
    character->Play(u"restpose"_s);
    character->Speak(u"two"_s, QString());
    character->Stop();
    character->Speak(u"three"_s, QString());
    EXPECT_TRUE(character->Visible());
    QCoreApplication::processEvents();
    const auto spoken = this->harness.Spoken();
    if (!spoken) GTEST_SKIP() << "this agent speaks nothing";
    EXPECT_EQ(*spoken, (QStringList{u"one"_s, u"two"_s, u"three"_s}));
}

TYPED_TEST(AgentContract, SpeakTakesPlainTextWithNulAndControlCharacters) {
    const auto character = this->Loaded();
    const QString text = u"<b>bold</b> \\pit=0\\ "_s + QChar(u'\0') + u"\a\x1b[2J"_s;
    EXPECT_NO_THROW(character->Speak(text, QString()));
    QCoreApplication::processEvents();
    const auto spoken = this->harness.Spoken();
    if (spoken) {
        EXPECT_EQ(spoken->value(0), text);
    }
}

TYPED_TEST(AgentContract, AHandleOutlivesUnloadAndThenThrows) {
    const auto character = this->Loaded();
    this->agent.Unload(u"ANN@X"_s);
    EXPECT_THROW((void)character->Visible(), PlatformError);
    EXPECT_THROW((void)character->Name(), PlatformError);
    EXPECT_THROW(character->Show(), PlatformError);
    EXPECT_THROW(character->Speak(u"hi"_s, QString()), PlatformError);
    EXPECT_THROW(character->Stop(), PlatformError);
    EXPECT_THROW((void)this->agent.Character(u"ann@x"_s), PlatformError);
    EXPECT_THROW(this->agent.Unload(u"ann@x"_s), PlatformError);
    // The id is free again.
    EXPECT_NO_THROW(this->agent.Load(u"ann@x"_s, this->harness.characterFile));
}

TYPED_TEST(AgentContract, NoEventIsDeliveredFromInsideACall) {
    const auto character = this->Loaded();
    character->CommandsAdd(u"Q%ann@x"_s, u"&Quick Message"_s, true);
    character->Show();
    character->Play(u"pleased"_s);
    character->Speak(u"hi"_s, QString());
    character->Stop();
    character->MoveTo(5, 5);
    character->Hide();
    (void)this->agent.AudioOutputEnabled();
    this->agent.Unload(u"ann@x"_s);
    EXPECT_EQ(this->sink.count, 0);
}

}  // namespace
}  // namespace parlovox::platform
