#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace parlovox::platform::desktop {

/// The screen (one of `screens`, each its free area) that a window at `window` belongs on: the
/// one it covers most, else, when it is on none of them, the one under the pointer, else the
/// first. An empty rectangle when there is no screen.
[[nodiscard]] QRect ScreenFor(const QRect& window, const QList<QRect>& screens,
                              const QPoint& pointer);

/// Where `window` goes so that it is whole on `screen`: moved as little as it takes, and to the
/// screen's top left where it is larger than the screen. An empty screen leaves it where it is.
[[nodiscard]] QPoint KeptWholeOn(const QRect& window, const QRect& screen);

}  // namespace parlovox::platform::desktop
