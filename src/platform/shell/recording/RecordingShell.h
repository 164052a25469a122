#pragma once

#include "platform/shell/Shell.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>

namespace parlovox::platform {

/// A shell for tests and the scenario runner: message boxes are answered from a queue,
/// pages and programs are only recorded, and ending the program throws ProgramEnded.
class RecordingShell final : public Shell {
public:
    struct MessageBox {
        QString Title;
        QString Text;
        MsgIcon Icon;
        MsgButtons Buttons;
        int Answer;
    };
    struct Launch {
        enum class Kind { Open, Start } What;
        QString Target;
        QString Params;
        QString WorkingFolder;
    };

    /// An answer to a message box, and what happens while the box is open (events that
    /// arrive during its event loop) before it is answered.
    struct Answer {
        int Value = MsgOk;
        std::function<void()> WhileOpen;
    };

    /// Queues answers for the next message boxes. With none queued a Yes/No box is answered
    /// No and an OK box OK.
    void QueueAnswers(const QList<int>& answers);
    void QueueAnswer(Answer answer);

    /// Called after every message box and launch, in order (the scenario runner traces them).
    std::function<void(const MessageBox&)> OnMessageBox;
    std::function<void(const Launch&)> OnLaunch;

    int MsgBox(const QString& title, const QString& text, MsgIcon icon,
               MsgButtons buttons) override;
    void Open(const QString& address) override;
    void Start(const QString& program, const QString& params,
               const QString& workingFolder) override;

    QList<MessageBox> MessageBoxes;
    QList<Launch> Launches;
    bool Ended = false;

protected:
    void DoEndProgram() override;

private:
    std::deque<Answer> m_answers;
};

}  // namespace parlovox::platform
