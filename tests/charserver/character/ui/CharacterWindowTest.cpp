#include "charserver/character/AnimationPlayer.h"
#include "charserver/character/ui/CharacterWindow.h"
#include "charserver/charfile/FrameComposer.h"
#include "charserver/shape/WindowShape.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/TinyCharacter.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace parlovox::platform::desktop {
namespace {

namespace cf = charfile;

/// The tiny character in a 40×30 frame, so that there is room to click and drag.
cf::CharacterData RoomyCharacter() {
    cf::CharacterData character = test::TinyCharacter();
    character.Width = 40;
    character.Height = 30;
    return character;
}

struct FrameCase {
    const char* Name;
    qsizetype Animation;
    qsizetype Frame;
    int Mouth;
};
// RestPose (0) with and without mouths (the widest one replaces the top image), Wave (1). Shown
// in this order in one window, so the shape must follow each change.
const FrameCase Frames[] = {
    {"rest pose", 0, 0, NoMouth},
    {"rest pose, closed mouth", 0, 0, cf::MouthClosed},
    {"rest pose, mouth replacing the top image", 0, 0, cf::MouthWide4},
    {"wave, first frame", 1, 0, NoMouth},
    {"wave, an empty frame", 1, 2, NoMouth},
    {"rest pose again", 0, 0, NoMouth},
};

QImage Argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(CharacterWindow, ATranslucentWindowShowsTheFramesPixels) {
    const cf::CharacterData character = RoomyCharacter();
    CharacterWindow window(character, CharacterWindow::Shape::Translucent);
    ASSERT_TRUE(window.IsTranslucent());
    for (const FrameCase& c : Frames) {
        SCOPED_TRACE(c.Name);
        window.ShowFrame(c.Animation, c.Frame, c.Mouth);
        EXPECT_EQ(Argb(window.grab().toImage()),
                  Argb(cf::ComposeFrame(character, c.Animation, c.Frame, c.Mouth)));
    }
}

TEST(CharacterWindow, WithoutACompositorTheMaskIsExactlyTheOpaquePixels) {
    const cf::CharacterData character = RoomyCharacter();
    CharacterWindow window(character, CharacterWindow::Shape::Masked);
    ASSERT_FALSE(window.IsTranslucent());
    for (const FrameCase& c : Frames) {
        SCOPED_TRACE(c.Name);
        window.ShowFrame(c.Animation, c.Frame, c.Mouth);
        const QImage expected = Argb(cf::ComposeFrame(character, c.Animation, c.Frame, c.Mouth));
        const QImage shown = Argb(window.grab().toImage());
        const QRegion mask = ShapeOf(window);
        // An empty region would mean no mask at all: the whole window.
        ASSERT_FALSE(mask.isEmpty());
        int opaque = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const bool visible = qAlpha(expected.pixel(x, y)) != 0;
                opaque += visible ? 1 : 0;
                ASSERT_EQ(mask.contains(QPoint(x, y)), visible) << x << "," << y;
                if (visible) {
                    ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(mask.intersected(window.rect()).isEmpty(), opaque == 0);
    }
}

TEST(CharacterWindow, ShowsThePlayersFrameAndMouth) {
    const cf::CharacterData character = RoomyCharacter();
    VirtualClock clock;
    AnimationPlayer player(character, clock, [] { return 100; });
    CharacterWindow window(character, CharacterWindow::Shape::Masked);
    player.OnFrameChanged = [&](qsizetype, qsizetype) { window.ShowPlayerFrame(player); };
    player.Play(QStringLiteral("Wave"));
    EXPECT_EQ(Argb(window.Picture()), Argb(cf::ComposeFrame(character, 1, 0)));
    player.Play(QStringLiteral("RestPose"));
    player.SetMouth(cf::MouthWide4);
    EXPECT_EQ(Argb(window.Picture()), Argb(cf::ComposeFrame(character, 0, 0, cf::MouthWide4)));
}

class CharacterWindowMouse : public ::testing::Test {
protected:
    CharacterWindow window{RoomyCharacter(), CharacterWindow::Shape::Masked};
    const QPoint start{200, 100};

    void SetUp() override {
        window.ShowFrame(0, 0, NoMouth);
        window.Move(start);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(CharacterWindowMouse, ClicksAreReportedWithTheirScreenPosition) {
    QSignalSpy menu(&window, &CharacterWindow::ContextMenuRequested);
    QSignalSpy doubled(&window, &CharacterWindow::DoubleClicked);
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(2, 3));
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0][0].toPoint(), start + QPoint(2, 3));

    const struct {
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Modifiers;
    } cases[] = {{Qt::LeftButton, Qt::NoModifier},
                 {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier},
                 {Qt::RightButton, Qt::AltModifier}};
    for (const auto& c : cases) {
        doubled.clear();
        QTest::mouseDClick(&window, c.Button, c.Modifiers, QPoint(1, 2));
        ASSERT_EQ(doubled.size(), 1);
        EXPECT_EQ(doubled[0][0].value<Qt::MouseButton>(), c.Button);
        EXPECT_EQ(doubled[0][1].value<Qt::KeyboardModifiers>(), c.Modifiers);
        EXPECT_EQ(doubled[0][2].toPoint(), start + QPoint(1, 2));
    }
    EXPECT_EQ(window.pos(), start);  // clicks move nothing
}

TEST_F(CharacterWindowMouse, ALeftDragMovesTheWindow) {
    QSignalSpy dragged(&window, &CharacterWindow::Dragged);
    // A shake below the drag distance is a click.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&window, QPoint(6, 5));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(6, 5));
    EXPECT_EQ(window.pos(), start);
    EXPECT_TRUE(dragged.isEmpty());

    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&window, QPoint(25, 15));
    const QPoint moved = start + QPoint(20, 10);
    EXPECT_EQ(window.pos(), moved);
    // The pointer is still over the same pixel of the moved window.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window.pos(), moved);
    ASSERT_EQ(dragged.size(), 1);
    EXPECT_EQ(dragged[0][0].toPoint(), moved);
}

TEST(CharacterWindow, IsAFramelessToolWindowAboveOthersThatTakesNoFocus) {
    CharacterWindow window(RoomyCharacter());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    for (const Qt::WindowType flag :
         {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window.size(), QSize(40, 30));
    EXPECT_FALSE(window.IsTranslucent());  // no compositor offscreen
}

}  // namespace
}  // namespace parlovox::platform::desktop
