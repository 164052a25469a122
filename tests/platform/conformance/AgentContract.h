#pragma once

// The contract of platform::Agent (written in its header), as typed tests that every adapter's
// test binary instantiates with a Harness<Adapter> of its own: it makes the adapter, a
// character file it can load, and tells what was spoken.

#include "platform/PlatformError.h"
#include "platform/agent/Agent.h"
#include "support/TempFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace parlovox::platform::conformance {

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

/// Makes an adapter with one character file it can load, and tells what it spoke: agent (a
/// unique_ptr to the adapter), characterFile, and std::optional<QStringList> Spoken() (nullopt
/// for an agent that speaks nothing).
template <typename Adapter>
struct Harness;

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

TYPED_TEST_SUITE_P(AgentContract);

TYPED_TEST_P(AgentContract, LoadsAFileUnderAnIdThatComparesWithoutCase) {
    const auto character = this->Loaded(u"Ann@X"_s);
    EXPECT_FALSE(character->Name().isEmpty());
    EXPECT_EQ(this->agent.Character(u"ann@x"_s), character);
    // Loading the same id again, or a file that is not there, fails.
    EXPECT_THROW(this->agent.Load(u"ANN@x"_s, this->harness.characterFile), PlatformError);
    EXPECT_THROW(this->agent.Load(u"bob@x"_s, this->folder.Path(u"missing.acs"_s)), PlatformError);
    EXPECT_THROW((void)this->agent.Character(u"bob@x"_s), PlatformError);
}

TYPED_TEST_P(AgentContract, GettersReportTheStateAfterEveryQueuedRequest) {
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

TYPED_TEST_P(AgentContract, ALanguageWithoutASpeechEngineLeavesTheOldOne) {
    const auto character = this->Loaded();
    character->SetLanguageID(1033);
    EXPECT_EQ(character->LanguageID(), 1033);
    character->SetLanguageID(0x7fff);  // no language has this id
    EXPECT_EQ(character->LanguageID(), 1033);
}

TYPED_TEST_P(AgentContract, RequestsReturnAtOnceWithTheirOwnIds) {
    const auto character = this->Loaded();
    const AgentRequest show = character->Show();
    const AgentRequest move = character->MoveTo(1, 2);
    const AgentRequest speak = character->Speak(u"hi"_s, QString());
    EXPECT_NE(show, move);
    EXPECT_NE(move, speak);
    EXPECT_NE(show, speak);
}

TYPED_TEST_P(AgentContract, StopEndsTheAnimationButKeepsWhatIsQueued) {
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

TYPED_TEST_P(AgentContract, SpeakTakesPlainTextWithNulAndControlCharacters) {
    const auto character = this->Loaded();
    const QString text = u"<b>bold</b> \\pit=0\\ "_s + QChar(u'\0') + u"\a\x1b[2J"_s;
    EXPECT_NO_THROW(character->Speak(text, QString()));
    QCoreApplication::processEvents();
    const auto spoken = this->harness.Spoken();
    if (spoken) {
        EXPECT_EQ(spoken->value(0), text);
    }
}

TYPED_TEST_P(AgentContract, AHandleOutlivesUnloadAndThenThrows) {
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

TYPED_TEST_P(AgentContract, NoEventIsDeliveredFromInsideACall) {
    const auto character = this->Loaded();
    character->CommandsAdd(u"Q%ann@x"_s, u"&Quick Message"_s, true);
    character->Show();
    character->Play(u"RestPose"_s);  // every character has it
    character->Speak(u"hi"_s, QString());
    character->Stop();
    character->MoveTo(5, 5);
    character->Hide();
    (void)this->agent.AudioOutputEnabled();
    this->agent.Unload(u"ann@x"_s);
    EXPECT_EQ(this->sink.count, 0);
}

TYPED_TEST_P(AgentContract, AFailedRequestLeavesTheCharacterUsable) {
    const auto character = this->Loaded();
    character->Show();
    try {
        character->Play(u"NoAnimationHasThisName"_s);
    } catch (const PlatformError&) {
        // An agent that knows the character's animations refuses it; that call alone fails.
    }
    character->Speak(u"still here"_s, QString());
    EXPECT_TRUE(character->Visible());
    const auto spoken = this->harness.Spoken();
    if (spoken) {
        EXPECT_EQ(*spoken, QStringList{u"still here"_s});
    }
}

TYPED_TEST_P(AgentContract, StopTalkingKeepsShowsAndHidesAndTheCharacterSpeaksOn) {
    this->agent.Connect();
    EXPECT_NO_THROW(this->agent.StopTalking()) << "nothing loaded: nothing to stop";
    const auto character = this->Loaded();
    character->Show();
    character->Speak(u"one"_s, QString());
    character->Speak(u"two"_s, QString());
    character->Speak(u"three"_s, QString());
    character->Hide();
    this->agent.StopTalking();
    EXPECT_FALSE(character->Visible());
    character->Speak(u"after"_s, QString());
    const auto spoken = this->harness.Spoken();
    if (!spoken) GTEST_SKIP() << "this agent speaks nothing";
    ASSERT_FALSE(spoken->isEmpty());
    EXPECT_EQ(spoken->last(), u"after"_s);
    EXPECT_EQ(this->sink.count, 0);
}

TYPED_TEST_P(AgentContract, MutingIsKeptAndTheLinesGoOnInTurn) {
    const auto character = this->Loaded();
    EXPECT_FALSE(this->agent.Muted());
    this->agent.SetMuted(true);
    EXPECT_TRUE(this->agent.Muted());
    character->Speak(u"not heard"_s, QString());
    this->agent.SetMuted(false);
    EXPECT_FALSE(this->agent.Muted());
    character->Speak(u"heard"_s, QString());
    const auto spoken = this->harness.Spoken();
    if (!spoken) GTEST_SKIP() << "this agent speaks nothing";
    EXPECT_EQ(*spoken, (QStringList{u"not heard"_s, u"heard"_s}));
}

TYPED_TEST_P(AgentContract, SpeakShownSaysTheSpokenText) {
    const auto character = this->Loaded();
    character->Show();
    const AgentRequest first =
        character->SpeakShown(u"see https://example.org/a?b=1"_s, u"see link to example.org"_s);
    const AgentRequest second = character->SpeakShown(u"<i>same</i>"_s, u"<i>same</i>"_s);
    EXPECT_NE(first, second);
    const auto spoken = this->harness.Spoken();
    if (!spoken) GTEST_SKIP() << "this agent speaks nothing";
    EXPECT_EQ(*spoken, (QStringList{u"see link to example.org"_s, u"<i>same</i>"_s}));
}

TYPED_TEST_P(AgentContract, KeepingUpSkipsNoLineThatStartsInTime) {
    const auto character = this->Loaded();
    EXPECT_NO_THROW(this->agent.SetKeepUpSeconds(60));
    character->Speak(u"one"_s, QString());
    character->Speak(u"two"_s, QString());
    character->Speak(u"three"_s, QString());
    EXPECT_NO_THROW(this->agent.SetKeepUpSeconds(0));
    character->Speak(u"four"_s, QString());
    const auto spoken = this->harness.Spoken();
    if (!spoken) GTEST_SKIP() << "this agent speaks nothing";
    EXPECT_EQ(*spoken, (QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s}));
}

REGISTER_TYPED_TEST_SUITE_P(
    AgentContract, LoadsAFileUnderAnIdThatComparesWithoutCase,
    GettersReportTheStateAfterEveryQueuedRequest, ALanguageWithoutASpeechEngineLeavesTheOldOne,
    RequestsReturnAtOnceWithTheirOwnIds, StopEndsTheAnimationButKeepsWhatIsQueued,
    SpeakTakesPlainTextWithNulAndControlCharacters, AHandleOutlivesUnloadAndThenThrows,
    NoEventIsDeliveredFromInsideACall, AFailedRequestLeavesTheCharacterUsable,
    StopTalkingKeepsShowsAndHidesAndTheCharacterSpeaksOn, MutingIsKeptAndTheLinesGoOnInTurn,
    SpeakShownSaysTheSpokenText, KeepingUpSkipsNoLineThatStartsInTime);

}  // namespace parlovox::platform::conformance
