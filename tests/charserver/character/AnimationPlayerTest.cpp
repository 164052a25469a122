#include "charserver/character/AnimationPlayer.h"
#include "platform/PlatformError.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/AnimatedCharacter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace parlovox::platform::desktop {
namespace {

using namespace Qt::StringLiterals;
namespace cf = charfile;

/// A player of the animated test character on a virtual clock, with the random numbers a test
/// lists (100 once they run out), and a log of every callback with the time it ran at.
class AnimationPlayerTest : public ::testing::Test {
protected:
    VirtualClock clock;
    QList<int> rolls;
    QStringList log;
    int doneCount = 0;
    std::unique_ptr<AnimationPlayer> player = MakePlayer(test::AnimatedCharacter());

    std::unique_ptr<AnimationPlayer> MakePlayer(cf::CharacterData character) {
        auto made = std::make_unique<AnimationPlayer>(std::move(character), clock, [this] {
            return rolls.isEmpty() ? 100 : rolls.takeFirst();
        });
        AnimationPlayer* const p = made.get();
        p->OnFrameChanged = [this, p](qsizetype animation, qsizetype frame) {
            log << u"%1 %2:%3"_s.arg(clock.Now())
                       .arg(p->Character().Animations[animation].Name)
                       .arg(frame);
        };
        p->OnSoundCue = [this](int sound) { log << u"%1 sound %2"_s.arg(clock.Now()).arg(sound); };
        p->OnFinished = [this](const QString& name) {
            log << u"%1 finished %2"_s.arg(clock.Now()).arg(name);
        };
        return made;
    }
    std::function<void()> Done() {
        return [this] {
            ++doneCount;
            log << u"%1 done"_s.arg(clock.Now());
        };
    }
};

TEST_F(AnimationPlayerTest, FramesShowForTheirDurationsAndTheLastOneStays) {
    player->Play(u"count"_s);  // names compare without regard to case
    EXPECT_TRUE(player->IsPlaying());
    clock.Advance(999);
    EXPECT_TRUE(player->IsPlaying());
    clock.Advance(5000);
    EXPECT_EQ(log, QStringList({u"0 Count:0"_s, u"100 Count:1"_s, u"300 Count:2"_s,
                                u"300 sound 0"_s, u"600 Count:3"_s, u"1000 finished Count"_s}));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentAnimationName(), u"Count"_s);
    EXPECT_EQ(player->CurrentFrame(), 3);
}

TEST_F(AnimationPlayerTest, BranchesAreTakenByTheirShareOfTheRandomNumber) {
    // Fork's first frame: 1..30 go to frame 2, 31..80 to frame 3, the rest on to frame 1.
    const struct {
        int Roll;
        qsizetype Next;
    } cases[] = {{1, 2}, {30, 2}, {31, 3}, {80, 3}, {81, 1}, {100, 1}, {0, 2}, {250, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Roll);
        rolls = {c.Roll};
        player->Play(u"Fork"_s);
        clock.Advance(100);
        EXPECT_EQ(player->CurrentFrame(), c.Next);
        EXPECT_TRUE(rolls.isEmpty()) << "one number is drawn per branch decision";
        player->Stop();
    }
}

TEST_F(AnimationPlayerTest, ExitLeavesALoopThroughItsExitFrames) {
    player->Play(u"Busy"_s);
    clock.Advance(10000);  // loops between frames 0 and 1 for ever
    EXPECT_TRUE(player->IsPlaying());
    log.clear();
    clock.Advance(50);  // frame 0 is showing since 10000
    player->Exit(Done());
    EXPECT_TRUE(player->IsExiting());
    clock.Advance(1000);
    // Frame 0 has no exit jump and branches to 1; 1 jumps to 3; 3 ends the animation.
    EXPECT_EQ(log, QStringList({u"10100 Busy:1"_s, u"10200 Busy:3"_s, u"10300 finished Busy"_s,
                                u"10300 done"_s}));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentFrame(), 3);
}

TEST_F(AnimationPlayerTest, ExitEndsWhereTheFrameSaysSo) {
    const struct {
        const char* Name;
        QString Animation;
        int Before;  ///< ms played before Exit
        int Finish;  ///< when the animation ends
        qsizetype Frame;
    } cases[] = {
        {"an exit frame that ends: at once", u"Count"_s, 150, 150, 1},
        {"no exit jump: normal way on to a frame that ends", u"Count"_s, 50, 300, 1},
        {"the last frame without exit branches: at once", u"Talk"_s, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        player = MakePlayer(test::AnimatedCharacter());
        const qint64 start = clock.Now();
        doneCount = 0;
        log.clear();
        player->Play(c.Animation);
        clock.Advance(c.Before);
        player->Exit(Done());
        clock.Advance(2000);
        ASSERT_EQ(doneCount, 1);
        EXPECT_TRUE(log.contains(u"%1 finished %2"_s.arg(start + c.Finish).arg(c.Animation)))
            << log.join(u", ").toStdString();
        EXPECT_TRUE(log.contains(u"%1 done"_s.arg(start + c.Finish)));
        EXPECT_EQ(player->CurrentFrame(), c.Frame);
    }
}

TEST_F(AnimationPlayerTest, ExitPlaysTheReturnAnimation) {
    // Left while playing: the current frame finishes, then the return animation plays.
    player->Play(u"Greet"_s);
    clock.Advance(50);
    player->Exit(Done());
    clock.Advance(1000);
    EXPECT_EQ(log, QStringList({u"0 Greet:0"_s, u"100 finished Greet"_s, u"100 GreetReturn:0"_s,
                                u"200 finished GreetReturn"_s, u"200 done"_s}));

    // Ended by itself: the character stays on the last frame until Exit returns it, once.
    log.clear();
    player->Play(u"Greet"_s);
    clock.Advance(1000);
    EXPECT_EQ(log, QStringList({u"1050 Greet:0"_s, u"1150 Greet:1"_s, u"1250 finished Greet"_s}));
    log.clear();
    player->Exit(Done());
    clock.Advance(1000);
    EXPECT_EQ(log, QStringList(
                       {u"2050 GreetReturn:0"_s, u"2150 finished GreetReturn"_s, u"2150 done"_s}));
    log.clear();
    player->Exit(Done());
    EXPECT_EQ(log, QStringList({u"3050 done"_s}));
}

TEST_F(AnimationPlayerTest, FramesOfNoDurationArePassedAtOnce) {
    player->Play(u"Jumps"_s);
    // Frame 0 shows for no time (its sound still plays), frame 1 is an empty jump to frame 3.
    EXPECT_EQ(log, QStringList({u"0 sound 0"_s, u"0 Jumps:3"_s}));
    clock.Advance(100);
    EXPECT_EQ(log.last(), u"100 finished Jumps"_s);

    // A loop of such frames ends instead of hanging.
    log.clear();
    player->Play(u"Spin"_s);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(log, QStringList({u"100 Spin:0"_s, u"100 finished Spin"_s}));
}

TEST_F(AnimationPlayerTest, AnUnknownAnimationThrowsAndChangesNothing) {
    player->Play(u"Count"_s);
    clock.Advance(150);
    EXPECT_THROW(player->Play(u"Nope"_s), PlatformError);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->CurrentAnimationName(), u"Count"_s);
    EXPECT_EQ(player->CurrentFrame(), 1);
    clock.Advance(150);
    EXPECT_EQ(player->CurrentFrame(), 2);
}

TEST_F(AnimationPlayerTest, StopEndsAtOnceWithoutFinishing) {
    player->Play(u"Busy"_s);
    clock.Advance(150);
    player->Exit(Done());
    log.clear();
    player->Stop();
    clock.Advance(1000);
    EXPECT_EQ(log, QStringList({u"150 done"_s}));  // a pending Exit still hears the end
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentFrame(), 1);
}

TEST_F(AnimationPlayerTest, TheNextAnimationCanStartFromFinished) {
    QStringList queue = {u"Greet"_s, u"Count"_s};
    player->OnFinished = [&](const QString& name) {
        log << u"%1 finished %2"_s.arg(clock.Now()).arg(name);
        if (!queue.isEmpty()) player->Play(queue.takeFirst());
    };
    player->Play(u"Talk"_s);
    clock.Advance(5000);
    EXPECT_EQ(log, QStringList({u"0 Talk:0"_s, u"100 finished Talk"_s, u"100 Greet:0"_s,
                                u"200 Greet:1"_s, u"300 finished Greet"_s, u"300 Count:0"_s,
                                u"400 Count:1"_s, u"600 Count:2"_s, u"600 sound 0"_s,
                                u"900 Count:3"_s, u"1300 finished Count"_s}));
}

TEST_F(AnimationPlayerTest, TheMouthShowsOnlyOnFramesWithThatOverlay) {
    const struct {
        QString Animation;
        int Mouth;
        int Visible;
    } cases[] = {
        {u"RestPose"_s, cf::MouthWide3, cf::MouthWide3},
        {u"RestPose"_s, NoMouth, NoMouth},
        {u"RestPose"_s, 7, NoMouth},
        {u"Talk"_s, cf::MouthNarrow, cf::MouthNarrow},
        {u"Talk"_s, cf::MouthWide4, NoMouth},
        {u"Count"_s, cf::MouthClosed, NoMouth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u"%1 %2"_s.arg(c.Animation).arg(c.Mouth).toStdString());
        player->SetMouth(NoMouth);
        player->Play(c.Animation);
        log.clear();
        player->SetMouth(c.Mouth);
        EXPECT_EQ(player->VisibleMouth(), c.Visible);
        // The window hears of the change only when the picture changes.
        EXPECT_EQ(log.size(), c.Visible == NoMouth ? 0 : 1);
        player->SetMouth(c.Mouth);
        EXPECT_EQ(log.size(), c.Visible == NoMouth ? 0 : 1);
    }
}

TEST_F(AnimationPlayerTest, StatesPlayOneOfTheirAnimations) {
    const struct {
        QString State;
        int Roll;
        QString Played;
    } cases[] = {
        {u"Moving Left"_s, 100, u"Count"_s},  // the animation the character lacks is left out
        {u"idlinglevel1"_s, 50, u"RestPose"_s}, {u"IdlingLevel1"_s, 51, u"Wave"_s},
        {u"Speaking"_s, 1, u"RestPose"_s},      {u"Hearing"_s, 1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.State.toStdString());
        player->Play(u"Talk"_s);
        rolls = {c.Roll};
        EXPECT_EQ(player->PlayState(c.State), c.Played);
        EXPECT_EQ(player->CurrentAnimationName(), c.Played.isEmpty() ? u"Talk"_s : c.Played);
    }

    // Without a Speaking state the rest pose speaks.
    cf::CharacterData character = test::AnimatedCharacter();
    character.States.removeIf([](const cf::State& s) { return s.Name == u"SPEAKING"_s; });
    player = MakePlayer(character);
    EXPECT_EQ(player->PlayState(u"Speaking"_s), u"RestPose"_s);
    EXPECT_EQ(player->PlayState(u"Showing"_s), QString());
}

}  // namespace
}  // namespace parlovox::platform::desktop
