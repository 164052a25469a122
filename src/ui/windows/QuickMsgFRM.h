#pragma once

#include "ui/windows/QuickMsgController.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QLineEdit;
class QMenuBar;
class QPushButton;

namespace parlovox::ui {

/// The quick message bar: a small frameless tool window with a menu bar over one row, the text
/// box and its Send button. It draws and forwards input; QuickMsgController decides.
///
/// The host creates it when the form is shown (its load procedure runs in the constructor),
/// places and shows it, and destroys it on unload. A close the bar asks for itself (Send, Esc,
/// Close menu) hides it at once and reaches the host's Close from the event loop, so the host
/// may delete the widget there.
class QuickMsgFRM final : public QWidget, private QuickMsgView {
    Q_OBJECT
public:
    explicit QuickMsgFRM(QuickMsgController::Dependencies dependencies, QWidget* parent = nullptr);
    ~QuickMsgFRM() override;
    QuickMsgFRM(const QuickMsgFRM&) = delete;
    QuickMsgFRM& operator=(const QuickMsgFRM&) = delete;

    QuickMsgController& Controller() { return *m_controller; }

    /// The twelve 13 x 13 smiley pictures (`SmiliePics`), in the order of the Smilies menu.
    [[nodiscard]] static QList<QPixmap> SmiliePics();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // QuickMsgView
    void SetQuicTextBox(const QString& text, int caret) override;
    void SelectQuicTextBox(int start, int length) override;
    void SetSendButtEnabled(bool enabled) override;
    void FocusQuicTextBox() override;

    void BuildMenus();
    void BuildRow();
    void FitTypingLimit();

    QMenuBar* m_menuBar = nullptr;
    QLineEdit* m_quicTextBox = nullptr;
    QPushButton* m_sendButt = nullptr;
    std::unique_ptr<QuickMsgController> m_controller;
};

}  // namespace parlovox::ui
