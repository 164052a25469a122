#include "platform/timer/virtual/VirtualClock.h"

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

TEST(VirtualClock, FiresEachTimerAtMultiplesOfItsIntervalInTimeOrder) {
    VirtualClock clock;
    QStringList fired;
    auto fast = clock.CreateTimer(u"fast"_s, 10, [&] { fired << u"fast@%1"_s.arg(clock.Now()); });
    auto slow = clock.CreateTimer(u"slow"_s, 25, [&] { fired << u"slow@%1"_s.arg(clock.Now()); });
    fast->SetEnabled(true);
    clock.Advance(5);
    slow->SetEnabled(true);  // counts from 5
    clock.Advance(30);
    // Due at the same moment: in the order the timers were made.
    EXPECT_EQ(fired, (QStringList{u"fast@10"_s, u"fast@20"_s, u"fast@30"_s, u"slow@30"_s}));
}

TEST(VirtualClock, SwitchingOnATimerThatIsOnDoesNotRestartIt) {
    VirtualClock clock;
    int ticks = 0;
    auto timer = clock.CreateTimer(u"t"_s, 10, [&] { ++ticks; });
    timer->SetEnabled(true);
    clock.Advance(8);
    timer->SetEnabled(true);
    clock.Advance(2);
    EXPECT_EQ(ticks, 1);
}

TEST(VirtualClock, ATickMaySwitchTimersOffAndDestroyThem) {
    VirtualClock clock;
    std::unique_ptr<Timer> other = clock.CreateTimer(u"other"_s, 10, [] {});
    int ticks = 0;
    std::unique_ptr<Timer> self;
    self = clock.CreateTimer(u"self"_s, 10, [&] {
        ++ticks;
        self->SetEnabled(false);
        other.reset();
    });
    self->SetEnabled(true);
    other->SetEnabled(true);
    clock.Advance(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock.Now(), 100);
}

TEST(VirtualClock, ANewIntervalCountsFromWhenItIsSetEvenInItsOwnTick) {
    VirtualClock clock;
    QList<qint64> fired;
    std::unique_ptr<Timer> timer;
    timer = clock.CreateTimer(u"t"_s, 10, [&] {
        fired << clock.Now();
        timer->SetInterval(fired.size() == 1 ? 25 : 5);
    });
    timer->SetEnabled(true);
    clock.Advance(3);
    timer->SetInterval(20);  // from 3: next at 23
    clock.Advance(60);
    EXPECT_EQ(fired, (QList<qint64>{23, 48, 53, 58, 63}));
    timer->SetEnabled(false);
    timer->SetInterval(7);  // off: stays off
    clock.Advance(20);
    EXPECT_EQ(fired.size(), 5);
}

TEST(VirtualClock, ReportsEverySwitch) {
    VirtualClock clock;
    QStringList switches;
    clock.OnSwitch = [&](const QString& name, bool on) {
        switches << name + (on ? u"+"_s : u"-"_s);
    };
    auto timer = clock.CreateTimer(u"ReadMoniter"_s, 10, [] {});
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    timer->SetEnabled(true);
    EXPECT_EQ(switches, (QStringList{u"ReadMoniter-"_s, u"ReadMoniter+"_s, u"ReadMoniter+"_s}));
}

}  // namespace
}  // namespace parlovox::platform
