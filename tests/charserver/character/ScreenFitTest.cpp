// Keeping a character's window whole on a screen: which screen, and where on it.

#include "charserver/character/ScreenFit.h"

#include <gtest/gtest.h>

namespace parlovox::platform::desktop {
namespace {

TEST(ScreenFitTest, AWindowStaysWholeOnTheScreenItCoversMost) {
    // Two monitors side by side; the right one is smaller and lower.
    const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 200, 1024, 600)};
    const QPoint pointerLeft(100, 100);
    struct Case {
        const char* Name;
        QRect Window;
        QPoint Pointer;
        QPoint Place;
    };
    const Case cases[] = {
        {"whole already", {200, 300, 100, 120}, pointerLeft, {200, 300}},
        {"past the left edge", {-50, 300, 100, 120}, pointerLeft, {0, 300}},
        {"past the top edge", {200, -60, 100, 120}, pointerLeft, {200, 0}},
        {"past the bottom right corner", {1230, 750, 100, 120}, pointerLeft, {1180, 680}},
        {"mostly on the right monitor", {1250, 300, 100, 120}, pointerLeft, {1280, 300}},
        {"above the right monitor", {1400, 100, 100, 120}, pointerLeft, {1400, 200}},
        {"on no monitor: the one under the pointer",
         {5000, 5000, 100, 120},
         {1500, 400},
         {2204, 680}},
        {"on none, pointer on none: the first", {-900, -900, 100, 120}, {-5, -5}, {0, 0}},
        {"larger than the screen: its top left", {100, 100, 1400, 900}, pointerLeft, {0, 0}},
    };
    for (const Case& c : cases) {
        const QRect screen = ScreenFor(c.Window, screens, c.Pointer);
        EXPECT_EQ(KeptWholeOn(c.Window, screen), c.Place) << c.Name;
    }
    EXPECT_EQ(ScreenFor({0, 0, 10, 10}, {}, {}), QRect());
    EXPECT_EQ(KeptWholeOn({-5, -5, 10, 10}, QRect()), QPoint(-5, -5));
}

}  // namespace
}  // namespace parlovox::platform::desktop
