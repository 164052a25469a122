#pragma once

#include "demo/DemoChat.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace parlovox::demo {

/// The chat window of one demo conversation: the history, the participants, an input box and
/// a Send button. It only shows the chat and passes on what the user does; the chat decides.
class DemoChatWindow final : public QWidget {
public:
    /// newConversation starts another demo conversation (the window's Demo menu).
    DemoChatWindow(DemoChat& chat, std::function<void()> newConversation,
                   QWidget* parent = nullptr);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Refresh();
    void ReportGeometry();

    DemoChat& m_chat;
    bool m_closed = false;  // the chat's window has closed: the chat is not used again
    QPlainTextEdit* m_history;
    QListWidget* m_participants;
    QLineEdit* m_input;
    QPushButton* m_send;
};

}  // namespace parlovox::demo
