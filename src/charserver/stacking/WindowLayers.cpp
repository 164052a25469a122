#include "charserver/stacking/WindowLayers.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace parlovox::platform::desktop {
namespace {

const char* const kRoleProperty = "parlovoxWindowRole";

/// Windows the window manager stacks itself or not at all: menus, tool tips and the like.
bool StackedByItself(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
           type == Qt::Desktop || window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

}  // namespace

void SetWindowRole(QWidget& window, WindowRole role) {
    window.setProperty(kRoleProperty, int(role));
}

WindowRole RoleOf(const QWidget& window) {
    const QVariant role = window.property(kRoleProperty);
    return role.isValid() ? WindowRole(role.toInt()) : WindowRole::Program;
}

bool ProgramWindowsAbove::eventFilter(QObject* watched, QEvent* event) {
    // A widget is sent its show event before its window is mapped: the window manager takes
    // it on top from the start.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* const widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && !StackedByItself(*widget) &&
            RoleOf(*widget) == WindowRole::Program && widget->windowHandle() != nullptr)
            widget->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
    }
    return QObject::eventFilter(watched, event);
}

void RaiseProgramWindows() {
    for (QWidget* const window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !StackedByItself(*window) &&
            RoleOf(*window) == WindowRole::Program)
            window->raise();
    }
}

}  // namespace parlovox::platform::desktop
