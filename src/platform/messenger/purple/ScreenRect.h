#pragma once

#include <QtGlobal>

namespace parlovox::platform::purple {

/// Where a window stands on the screen, in root coordinates (the client area, without the
/// window manager's frame).
struct ScreenRect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    /// Minimised (iconic or hidden): the program then sees Left and Top negative.
    bool Minimised = false;
};

}  // namespace parlovox::platform::purple
