#include "charserver/shape/WindowShape.h"

#include <QWidget>
#include <QWindow>

namespace parlovox::platform::desktop {

void ShapeWindow(QWidget& window, const QRegion& shape) {
    window.winId();  // makes the native window, which holds the shape
    if (QWindow* const handle = window.windowHandle(); handle != nullptr) handle->setMask(shape);
}

QRegion ShapeOf(const QWidget& window) {
    const QWindow* const handle = window.windowHandle();
    return handle != nullptr ? handle->mask() : QRegion();
}

}  // namespace parlovox::platform::desktop
