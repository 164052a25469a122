#pragma once

#include <QRegion>

class QWidget;

namespace parlovox::platform::desktop {

/// Gives a top-level window its shape on the window system (the part of it that shows and
/// takes clicks; on X11 the window's shape), and leaves the widget itself without a mask.
///
/// QWidget::setMask would also clip every repaint to the region: Qt then paints a shape of
/// many rows span by span (handing large fills to its thread pool) and sends each of its
/// rectangles to the X server as an image of its own. Shaped on the window only, the widget
/// paints and flushes its whole rectangle at once, and the window system cuts it.
///
/// Creates the native window if it does not exist yet. The shape is the window's own, read back
/// with `ShapeOf`.
void ShapeWindow(QWidget& window, const QRegion& shape);

/// The shape last given with ShapeWindow (an empty region: the whole window).
[[nodiscard]] QRegion ShapeOf(const QWidget& window);

}  // namespace parlovox::platform::desktop
