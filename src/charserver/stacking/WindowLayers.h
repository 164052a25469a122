#pragma once

#include <QObject>

class QWidget;

namespace parlovox::platform::desktop {

// How the program's windows stack against the characters on the desktop: the program's own
// windows (its main window, dialogs, message boxes, bars) are never under a character or a
// balloon, and the characters stand above everything else, the messenger client's windows
// included.

/// Which of the program's windows a top-level window is.
enum class WindowRole {
    Program,  ///< the program's own: above the characters while it is shown
    Desktop,  ///< a character's or a balloon's
    Client,   ///< the messenger client's (the demo's chat windows): the characters stand above
};

void SetWindowRole(QWidget& window, WindowRole role);
[[nodiscard]] WindowRole RoleOf(const QWidget& window);

/// Installed on the application (QCoreApplication::installEventFilter): every top-level window
/// of the program role that is shown stays on top, so that the characters (on top too) can be
/// kept under it.
class ProgramWindowsAbove final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

/// Raises the program's own windows that are shown above the characters and balloons again; a
/// balloon or character that has just come up calls it.
void RaiseProgramWindows();

}  // namespace parlovox::platform::desktop
