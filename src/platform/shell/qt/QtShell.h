#pragma once

#include "platform/shell/Shell.h"

#include <functional>
#include <vector>

class QEventLoop;
class QWidget;

namespace parlovox::platform {

/// The desktop: QMessageBox, the user's browser or mail program, detached processes.
///
/// One message box at a time: a box runs an event loop of its own, in which timers and
/// notifications go on, and any of them may ask for another box. Such a request waits, with
/// the event loop running (the open box stays painted), until the open box is answered, and
/// then shows its box. An open box is kept above the windows that stay on top (characters,
/// balloons, the program's windows, also those of another copy) until it is answered.
class QtShell final : public Shell {
public:
    /// owner gives the window that message boxes belong to; it may return nullptr.
    explicit QtShell(std::function<QWidget*()> owner = {}) : m_owner(std::move(owner)) {}

    int MsgBox(const QString& title, const QString& text, MsgIcon icon,
               MsgButtons buttons) override;
    void Open(const QString& address) override;
    void Start(const QString& program, const QString& params,
               const QString& workingFolder) override;

protected:
    void DoEndProgram() override;

private:
    /// The window a message box belongs to: the owner while it is on screen, else none.
    [[nodiscard]] QWidget* BoxOwner() const;
    /// Returns once no box is open, serving events meanwhile.
    void WaitForTurn();
    /// The open box was answered: the requests waiting for it look again.
    void BoxAnswered();

    std::function<QWidget*()> m_owner;
    bool m_boxOpen = false;
    /// The event loops of the requests that wait, innermost last.
    std::vector<QEventLoop*> m_waiting;
};

}  // namespace parlovox::platform
