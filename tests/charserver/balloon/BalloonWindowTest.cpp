// The word balloon's window: showing a line as it is spoken, plain text, hiding, following.

#include "charserver/balloon/BalloonWindow.h"
#include "charserver/shape/WindowShape.h"
#include "platform/agent/Agent.h"
#include "platform/timer/virtual/VirtualClock.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace parlovox::platform::desktop {
namespace {

using namespace Qt::StringLiterals;

constexpr qint32 Paced = BalloonOn | BalloonSizeToText | BalloonAutoPace;
const QRect Screen(0, 0, 1280, 1024);
const QRect Character(500, 500, 100, 120);

charfile::BalloonInfo Info() {
    charfile::BalloonInfo info;
    info.FontName = u"DejaVu Sans"_s;
    info.FontHeight = -20;
    info.TextColor = 0xFFFF0000;  // red, unlike the border, so that text is told apart
    info.BackColor = 0xFFFFFFFF;
    info.BorderColor = 0xFF000000;
    return info;
}

class BalloonWindowTest : public ::testing::Test {
protected:
    VirtualClock clock;
    BalloonWindow balloon{clock};

    void Start(const QString& text, qint32 style = Paced) {
        balloon.Start(text, Info(), style, Character, Screen);
    }
    QString Shown() const { return balloon.ShownLines().join(u'\n'); }

    /// How many pixel columns of the window hold text (red) ink.
    int InkColumns() {
        const QImage image = balloon.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int columns = 0;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QRgb pixel = image.pixel(x, y);
                if (qRed(pixel) > 200 && qGreen(pixel) < 128 && qBlue(pixel) < 128) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    }
};

TEST_F(BalloonWindowTest, StartShowsAnEmptyBalloonThatTakesNoFocusAboveTheCharacter) {
    Start(u"Hello there"_s);
    EXPECT_TRUE(balloon.isVisible());
    EXPECT_EQ(balloon.ShownLines(), QStringList{QString()});
    const Qt::WindowFlags flags = balloon.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(balloon.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(balloon.testAttribute(Qt::WA_TranslucentBackground));

    // Above the character, tail down, sized for the whole line.
    EXPECT_EQ(balloon.geometry(), balloon.Placement().Frame);
    EXPECT_EQ(balloon.geometry().bottom(), Character.top() - 1);
    EXPECT_EQ(balloon.size(), balloon.Layout().Size());

    // The mask is the shape: the rounded corner and the tail's sides are cut away.
    const QRegion mask = ShapeOf(balloon);
    const QRect body = balloon.Placement().Body();
    EXPECT_TRUE(mask.contains(body.center()));
    EXPECT_TRUE(mask.contains(body.topLeft() + QPoint(0, body.height() / 2)));  // the border
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(0, balloon.height() - 1)));
    const int tip = balloon.Placement().TailTipX - balloon.x();
    EXPECT_TRUE(mask.contains(QPoint(tip, balloon.height() - 2)));
}

TEST_F(BalloonWindowTest, RevealGrowsTheShownTextAndNeverShrinks) {
    Start(u"Hello there"_s);
    balloon.RevealTo(5);
    EXPECT_EQ(Shown(), u"Hello"_s);
    balloon.RevealTo(3);
    EXPECT_EQ(Shown(), u"Hello"_s);
    balloon.RevealTo(1000);
    EXPECT_EQ(Shown(), u"Hello there"_s);
    EXPECT_EQ(balloon.Revealed(), 11);
    // More text shows more ink.
    Start(u"Hello there"_s);
    const int none = InkColumns();
    balloon.RevealTo(5);
    const int some = InkColumns();
    balloon.RevealTo(11);
    EXPECT_EQ(none, 0);
    EXPECT_GT(some, 0);
    EXPECT_GT(InkColumns(), some);
}

TEST_F(BalloonWindowTest, WithoutAutoPaceTheWholePageShowsAtOnce) {
    Start(u"All of it at once"_s, BalloonOn | BalloonSizeToText);
    EXPECT_EQ(Shown(), u"All of it at once"_s);

    // A fixed balloon still pages with the speech, each page whole.
    QString text;
    for (int i = 0; i < 12; ++i)
        text += u"word%1 "_s.arg(i);
    balloon.Start(text, Info(), BalloonOn, Character, Screen);
    ASSERT_GT(balloon.Layout().PageCount(), 1);
    const QStringList first = balloon.ShownLines();
    EXPECT_TRUE(first.at(0).startsWith(u"word0"_s));
    EXPECT_FALSE(first.last().isEmpty());
    balloon.RevealTo(balloon.Layout().PageEnd(0) + 1);
    EXPECT_NE(balloon.ShownLines(), first);
    EXPECT_TRUE(balloon.ShownLines().at(0).startsWith(
        balloon.Layout().Text().mid(balloon.Layout().PageEnd(0), 4)));
}

TEST_F(BalloonWindowTest, MarkupIsShownAsTheCharactersItIsMadeOf) {
    Start(u"<b>x</b>"_s);
    balloon.Finish();
    EXPECT_EQ(Shown(), u"<b>x</b>"_s);
    const int markup = InkColumns();
    Start(u"x"_s);
    balloon.Finish();
    const int letter = InkColumns();
    ASSERT_GT(letter, 0);
    // Eight characters drawn, not one bold x.
    EXPECT_GT(markup, 5 * letter);
}

TEST_F(BalloonWindowTest, FinishWithAutoHideHidesAfterTheDelay) {
    Start(u"Goodbye"_s, Paced | BalloonAutoHide);
    balloon.Finish();
    EXPECT_EQ(Shown(), u"Goodbye"_s);
    clock.Advance(BalloonWindow::AutoHideDelayMs - 1);
    EXPECT_TRUE(balloon.isVisible());
    clock.Advance(1);
    EXPECT_FALSE(balloon.isVisible());
    EXPECT_TRUE(balloon.ShownLines().isEmpty());
    // It stays hidden.
    clock.Advance(10 * BalloonWindow::AutoHideDelayMs);
    EXPECT_FALSE(balloon.isVisible());
}

TEST_F(BalloonWindowTest, ANewLineOrNoAutoHideKeepsTheBalloon) {
    Start(u"First"_s, Paced | BalloonAutoHide);
    balloon.Finish();
    clock.Advance(BalloonWindow::AutoHideDelayMs / 2);
    Start(u"Second"_s, Paced | BalloonAutoHide);
    clock.Advance(BalloonWindow::AutoHideDelayMs);
    EXPECT_TRUE(balloon.isVisible());  // the first line's delay no longer counts

    Start(u"Stays"_s, Paced);
    balloon.Finish();
    clock.Advance(10 * BalloonWindow::AutoHideDelayMs);
    EXPECT_TRUE(balloon.isVisible());
    EXPECT_EQ(Shown(), u"Stays"_s);
    balloon.Hide();
    EXPECT_FALSE(balloon.isVisible());
    // Calls after Hide change nothing.
    balloon.RevealTo(3);
    balloon.Finish();
    EXPECT_FALSE(balloon.isVisible());
    EXPECT_TRUE(balloon.ShownLines().isEmpty());
}

TEST_F(BalloonWindowTest, BalloonOffShowsNothing) {
    Start(u"Shown"_s);
    ASSERT_TRUE(balloon.isVisible());
    Start(u"Not shown"_s, BalloonAutoPace | BalloonSizeToText | BalloonAutoHide);
    EXPECT_FALSE(balloon.isVisible());
    balloon.RevealTo(3);
    balloon.Finish();
    balloon.Follow(Character.translated(10, 10));
    EXPECT_FALSE(balloon.isVisible());
    EXPECT_TRUE(balloon.ShownLines().isEmpty());
}

TEST_F(BalloonWindowTest, TheBalloonFollowsTheCharacter) {
    Start(u"Moving along"_s);
    const QRect before = balloon.geometry();
    balloon.Follow(Character.translated(-40, 30));
    EXPECT_EQ(balloon.geometry(), before.translated(-40, 30));
    // Up against the top of the screen it goes below the character.
    const QRect high(500, 10, 100, 120);
    balloon.Follow(high);
    EXPECT_EQ(balloon.geometry().top(), high.bottom() + 1);
    EXPECT_EQ(balloon.Placement().Side, BalloonPlacement::TailSide::Top);
    EXPECT_FALSE(ShapeOf(balloon).contains(QPoint(0, 0)));
    EXPECT_TRUE(ShapeOf(balloon).contains(QPoint(balloon.Placement().TailTipX - balloon.x(), 1)));
    // Onto another screen.
    const QRect second(1280, 0, 1024, 768);
    balloon.Follow(QRect(2250, 400, 100, 100), second);
    EXPECT_TRUE(second.contains(balloon.geometry()));
}

TEST_F(BalloonWindowTest, OnASmallerScreenTheBalloonIsWrappedAgainToFit) {
    charfile::BalloonInfo info = Info();
    info.CharsPerLine = 80;
    QString text;
    for (int i = 0; i < 20; ++i)
        text += u"spoken words "_s;
    balloon.Start(text, info, Paced, Character, Screen);
    balloon.RevealTo(30);
    const QStringList before = balloon.ShownLines();
    ASSERT_GT(balloon.width(), 400);
    const QRect small(0, 0, 400, 300);
    balloon.Follow(QRect(150, 150, 100, 100), small);
    EXPECT_TRUE(small.contains(balloon.geometry()));
    // What was shown stays shown.
    EXPECT_EQ(balloon.ShownLines().join(u' ').simplified(), before.join(u' ').simplified());
}

TEST_F(BalloonWindowTest, PaintsInTheFileColours) {
    charfile::BalloonInfo info = Info();
    info.BackColor = 0xFF2040C0;
    info.BorderColor = 0xFF10E010;
    balloon.Start(u"Colours"_s, info, Paced, Character, Screen);
    const QImage image = balloon.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect body = balloon.Placement().Body();
    EXPECT_EQ(image.pixel(body.center().x(), body.bottom() - 2), 0xFF2040C0u);
    EXPECT_EQ(image.pixel(body.center().x(), body.top()), 0xFF10E010u);
    EXPECT_EQ(image.pixel(body.left(), body.center().y()), 0xFF10E010u);
}

}  // namespace
}  // namespace parlovox::platform::desktop
