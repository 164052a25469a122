#include "charserver/voice/KeepUp.h"

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;
using Kind = KeepUpItem::Kind;

// The items of a queue, in a few letters: L<seconds> a line (of as many characters as seconds),
// S an earlier balloon of skipped lines, P a sound or animation, M a show, hide or move.
std::vector<KeepUpItem> Queue(const std::string& items) {
    std::vector<KeepUpItem> queue;
    for (std::size_t i = 0; i < items.size(); ++i) {
        switch (items[i]) {
            case 'L':
                queue.push_back({Kind::Line, (items[i + 1] - '0') * 1'000'000, items[i + 1] - '0'});
                ++i;
                break;
            case 'S':
                queue.push_back({Kind::Skipped, 0});
                break;
            case 'P':
                queue.push_back({Kind::Sound, 0});
                break;
            case 'M':
                queue.push_back({Kind::Other, 0});
                break;
            default:
                break;
        }
    }
    return queue;
}

struct PlanCase {
    const char* name;
    qint64 currentS;
    std::string queue;
    qint64 limitS;
    KeepUpPlan expected;
};

class PlanKeepUpTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanKeepUpTest, SkipsAsFewOfTheOldestLinesAsItMust) {
    const PlanCase& c = GetParam();
    const auto queue = Queue(c.queue);
    EXPECT_EQ(PlanKeepUp(c.currentS * 1'000'000, queue, c.limitS * 1'000'000), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlanKeepUpTest,
    ::testing::Values(
        PlanCase{"Off", 9, "L9L9", 0, {}}, PlanCase{"WithinTheLimit", 2, "L3L4", 10, {}},
        PlanCase{"ExactlyTheLimitIsInTime", 2, "L3L4", 9, {}},
        PlanCase{"TheOldestLineGoesFirst", 2, "L3L4", 8, {false, {0}, {}}},
        PlanCase{"AsManyAsItTakes", 1, "L3L4L2", 3, {false, {0, 1}, {}}},
        PlanCase{"AllLinesThenTheLineBeingSaid", 5, "L1L1", 3, {true, {0, 1}, {}}},
        PlanCase{"OnlyTheLineBeingSaid", 9, "MP", 5, {true, {}, {}}},
        PlanCase{"NothingBeingSaidIsNeverCut", 0, "L9", 5, {false, {0}, {}}},
        PlanCase{"SoundsBetweenSkippedLinesGo", 1, "PL3PML3PL1", 2, {false, {1, 4}, {2}}},
        PlanCase{"SoundsBeforeTheLineCutOffGoToo", 9, "PL1ML1P", 2, {true, {1, 3}, {0}}},
        PlanCase{"AnEarlierBalloonJoinsTheNewOne", 1, "SML2L3", 4, {false, {0, 2}, {}}},
        PlanCase{"SoundsAfterAnEarlierBalloonGoWithIt", 1, "PSPL2L3", 4, {false, {1, 3}, {2}}},
        PlanCase{"AnEarlierBalloonStaysWhenNothingIsSkipped", 1, "SL2", 4, {}},
        PlanCase{"MovesAndShowsStay", 0, "ML4ML4M", 5, {false, {1}, {}}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

struct BoundCase {
    const char* name;
    std::string queue;
    qsizetype newChars;
    KeepUpPlan expected;
};

class PlanQueueBoundTest : public ::testing::TestWithParam<BoundCase> {};

// At most 3 lines of at most 10 characters together wait.
TEST_P(PlanQueueBoundTest, SkipsTheOldestLinesPastTheBound) {
    const BoundCase& c = GetParam();
    EXPECT_EQ(PlanQueueBound(Queue(c.queue), c.newChars, 3, 10), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlanQueueBoundTest,
    ::testing::Values(
        BoundCase{"WithinTheBound", "L1L1", 1, {}},
        BoundCase{"TheOldestLineGoesFirst", "L1L1L1", 1, {false, {0}, {}}},
        BoundCase{"SoundsBetweenSkippedLinesGo", "L1PL1L1L1", 1, {false, {0, 2}, {1}}},
        BoundCase{"AnEarlierBalloonJoinsTheNewOne", "SL1L1L1", 1, {false, {0, 1}, {}}},
        BoundCase{"TooManyCharacters", "L5L4", 3, {false, {0}, {}}},
        BoundCase{"ANewLineLongerThanAllStays", "L2L2", 20, {false, {0, 1}, {}}},
        BoundCase{"MovesAndShowsStay", "ML1ML1L1", 1, {false, {1}, {}}}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST(SkippedLines, ABalloonOfAFloodKeepsItsCountAndOnlyWhatItShows) {
    SkippedLines flood;
    for (int i = 0; i < 100'000; ++i)
        flood.Add(u"line %1 of the flood"_s.arg(i));
    SkippedLines more;
    more.Add(QString(1'000'000, u'x'));
    flood.Add(more);
    EXPECT_EQ(flood.Count, 100'001);
    EXPECT_LE(flood.ShownChars, 2 * SkippedTextChars);
    const QString text = SkippedLinesText(flood);
    EXPECT_TRUE(text.startsWith(u"(100001 lines skipped) line 0 of the flood / line 1"_s))
        << text.toStdString();
    EXPECT_EQ(text.size(), SkippedTextChars + 3);
}

TEST(LeftToSay, FollowsTheStreamOnceTheLineIsMadeAndTheEstimateBefore) {
    EXPECT_EQ(LeftToSayUs(5'000, 1'000, 500, true), 500) << "made: what the stream holds";
    EXPECT_EQ(LeftToSayUs(5'000, 1'000, 500, false), 4'000) << "being made: the estimate";
    EXPECT_EQ(LeftToSayUs(5'000, 1'000, 6'000, false), 6'000) << "the estimate was short";
    EXPECT_EQ(LeftToSayUs(5'000, 9'000, 0, false), 0);
}

TEST(SkippedLinesText, CountsTheLinesAndCutsALongText) {
    EXPECT_EQ(SkippedLinesText({u"hi"_s}), u"(1 line skipped) hi"_s);
    EXPECT_EQ(SkippedLinesText({u"one"_s, u"two"_s, u"three"_s}),
              u"(3 lines skipped) one / two / three"_s);
    const QString cut = SkippedLinesText(QStringList(40, u"twelve chars"_s));
    EXPECT_EQ(cut.size(), SkippedTextChars + 3);
    EXPECT_TRUE(cut.startsWith(u"(40 lines skipped) twelve chars / twelve"_s));
    EXPECT_TRUE(cut.endsWith(u"..."_s));
    // A character outside the basic plane is never cut in half.
    // "(1 line skipped) " and 282 letters: the first emoji straddles the cut.
    const QString emoji =
        SkippedLinesText({QString(282, u'a') + QString::fromUcs4(U"\U0001F600").repeated(20)});
    EXPECT_EQ(emoji, u"(1 line skipped) "_s + QString(282, u'a') + u"..."_s);
}

}  // namespace
}  // namespace parlovox::platform
