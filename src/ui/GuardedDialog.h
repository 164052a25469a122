#pragma once

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>

#include <functional>

namespace parlovox::ui {

/// A dialog whose title-bar close box and Esc do nothing: it closes only through its own
/// buttons, or when the program unloads it.
class GuardedDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    /// Lets the next close through: the window's own button is closing it.
    void AllowClose() { m_allowClose = true; }
    /// Wraps a closing action so that the window lets itself be closed first.
    std::function<void()> ClosingThrough(std::function<void()> close) {
        return [this, close = std::move(close)] {
            AllowClose();
            if (close) close();
        };
    }

    void closeEvent(QCloseEvent* event) override {
        if (m_allowClose) {
            QDialog::closeEvent(event);
        } else {
            event->ignore();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) return;
        QDialog::keyPressEvent(event);
    }

private:
    bool m_allowClose = false;
};

}  // namespace parlovox::ui
