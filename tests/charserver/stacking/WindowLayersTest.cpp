// The program's own windows stay on top while shown, so that the characters are kept under
// them; the characters' windows and the messenger client's are left as they are.

#include "charserver/stacking/WindowLayers.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace parlovox::platform::desktop {
namespace {

bool StaysOnTop(const QWidget& window) {
    return window.windowHandle() != nullptr &&
           window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

TEST(WindowLayers, TheProgramsOwnWindowsStayOnTopOnceShown) {
    ProgramWindowsAbove above;
    qApp->installEventFilter(&above);
    QWidget main;
    QDialog dialog(&main);
    QWidget character(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    SetWindowRole(character, WindowRole::Desktop);
    QWidget chat;
    SetWindowRole(chat, WindowRole::Client);
    QMenu menu;
    for (QWidget* window : {&main, static_cast<QWidget*>(&dialog), &character, &chat})
        window->show();
    menu.popup({0, 0});
    EXPECT_TRUE(StaysOnTop(main));
    EXPECT_TRUE(StaysOnTop(dialog));
    EXPECT_FALSE(StaysOnTop(character));
    EXPECT_FALSE(StaysOnTop(chat));
    EXPECT_FALSE(StaysOnTop(menu)) << "a menu is stacked by the window system itself";
    EXPECT_EQ(RoleOf(main), WindowRole::Program);
    qApp->removeEventFilter(&above);
    // Raising them is safe whatever is shown.
    RaiseProgramWindows();
}

}  // namespace
}  // namespace parlovox::platform::desktop
