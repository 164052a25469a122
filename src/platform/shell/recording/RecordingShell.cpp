#include "platform/shell/recording/RecordingShell.h"

namespace parlovox::platform {

void RecordingShell::QueueAnswers(const QList<int>& answers) {
    for (const int answer : answers)
        m_answers.push_back({answer, {}});
}

void RecordingShell::QueueAnswer(Answer answer) {
    m_answers.push_back(std::move(answer));
}

int RecordingShell::MsgBox(const QString& title, const QString& text, MsgIcon icon,
                           MsgButtons buttons) {
    Answer answer{buttons == MsgButtons::YesNo ? MsgNo : MsgOk, {}};
    if (!m_answers.empty()) {
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }
    MessageBoxes.append({title, text, icon, buttons, answer.Value});
    if (OnMessageBox) OnMessageBox(MessageBoxes.back());
    // A real box runs its own event loop: what arrives meanwhile is handled before the
    // program goes on after the box.
    if (answer.WhileOpen) answer.WhileOpen();
    return answer.Value;
}

void RecordingShell::Open(const QString& address) {
    Launches.append({Launch::Kind::Open, address, {}, {}});
    if (OnLaunch) OnLaunch(Launches.back());
}

void RecordingShell::Start(const QString& program, const QString& params,
                           const QString& workingFolder) {
    Launches.append({Launch::Kind::Start, program, params, workingFolder});
    if (OnLaunch) OnLaunch(Launches.back());
}

void RecordingShell::DoEndProgram() {
    Ended = true;
    throw ProgramEnded{};
}

}  // namespace parlovox::platform
