#pragma once

#include "demo/client/SimMessenger.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace parlovox::demo {

/// One conversation window of the built-in demo client, without widgets: what its chat window
/// shows (history, input box, participants) and what the user does there (typing, sending,
/// moving, minimising, turning to it, closing), kept in step with the simulated client. The
/// input box and the Send button are the window's child controls, so text that the program puts
/// into the input box appears there and a press the program gives the button sends it.
class DemoChat {
public:
    /// Position of a minimised window, as the client reports it.
    static constexpr qint32 kMinimisedPosition = -32000;

    /// Watches the open window hwnd of the client.
    DemoChat(platform::SimMessenger& messenger, qint32 hwnd);
    ~DemoChat();
    DemoChat(const DemoChat&) = delete;
    DemoChat& operator=(const DemoChat&) = delete;

    [[nodiscard]] qint32 Hwnd() const { return m_hwnd; }
    [[nodiscard]] bool Closed() const { return m_closed; }
    /// The whole conversation, as the client's History() gives it ("" once closed).
    [[nodiscard]] QString History() const;
    /// The friendly names of the other participants, in the client's order.
    [[nodiscard]] QStringList Participants() const;
    [[nodiscard]] QString Input() const { return m_input; }
    /// Where the window is on the screen; nothing once closed.
    [[nodiscard]] std::optional<QRect> Geometry() const;

    /// The user typed: the input box now holds text.
    void SetInput(const QString& text);
    /// Sends the input box as the user's own message and empties it; an empty box sends nothing.
    void Send();
    /// The window was moved or resized on the screen (outer frame, screen pixels).
    void SetGeometry(const QRect& frame);
    /// The window was minimised (its position becomes negative) or restored to frame.
    void SetMinimised(bool minimised, const QRect& frame);
    /// The user turned to the window (it became the active one): the client tells the program.
    void Activate();
    /// The user closed the window: the client closes it and tells the program.
    void Close();

    /// Called after anything shown changed (history, participants, input, closed).
    std::function<void()> OnChanged;

private:
    void Notify() const;
    void ChildActed(const platform::SimMessenger::ChildAction& action);

    platform::SimMessenger& m_messenger;
    qint32 m_hwnd;
    std::optional<int> m_inputIndex;
    std::optional<int> m_sendIndex;
    QString m_input;
    bool m_closed = false;
};

/// The history text that one message adds: a header line with the sender's friendly name and
/// " says:", then the message's lines joined by LF alone (platform::AppendHistoryMessage).
[[nodiscard]] QString HistoryEntry(const QString& friendlyName, const QString& message);

}  // namespace parlovox::demo
