#pragma once

#include "platform/messenger/sim/SimMessenger.h"

#include <QObject>
#include <QTimer>

namespace parlovox::demo {

/// Plays a small chat on the simulated messenger client while no real messenger binding is
/// wired in: two conversation windows open, and one of them receives a line every few seconds.
class DemoConversation final : public QObject {
public:
    explicit DemoConversation(platform::SimMessenger& messenger);

    /// The client's signed-in state before the program starts.
    static void SignIn(platform::SimMessenger& messenger);
    /// Opens the windows and starts the talk.
    void Start();

private:
    void Next();

    platform::SimMessenger& m_messenger;
    QTimer m_timer;
    int m_line = 0;
};

}  // namespace parlovox::demo
