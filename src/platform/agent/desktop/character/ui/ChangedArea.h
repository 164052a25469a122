#pragma once

#include <QImage>
#include <QRect>

namespace parlovox::platform::desktop {

/// The smallest rectangle outside which two pictures are the same, pixel for pixel: the part
/// of a window that must be drawn again when the one replaces the other (a mouth that moves
/// while the body stands still). Empty when they are the same; the whole of `next` when the
/// sizes or formats differ or `shown` is null.
[[nodiscard]] QRect ChangedArea(const QImage& shown, const QImage& next);

}  // namespace parlovox::platform::desktop
