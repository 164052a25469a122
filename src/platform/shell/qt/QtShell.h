#pragma once

#include "platform/shell/Shell.h"

#include <functional>

class QWidget;

namespace parlovox::platform {

/// The desktop: QMessageBox, the user's browser or mail program, detached processes.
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

    std::function<QWidget*()> m_owner;
};

}  // namespace parlovox::platform
