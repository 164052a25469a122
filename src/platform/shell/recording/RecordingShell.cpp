#include "platform/shell/recording/RecordingShell.h"

namespace parlovox::platform {

void RecordingShell::QueueAnswers(const QList<int>& answers) {
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

int RecordingShell::MsgBox(const QString& title, const QString& text, MsgIcon icon,
                           MsgButtons buttons) {
    int answer = buttons == MsgButtons::YesNo ? MsgNo : MsgOk;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    MessageBoxes.append({title, text, icon, buttons, answer});
    if (OnMessageBox) OnMessageBox(MessageBoxes.back());
    return answer;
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
