#include "demo/DemoChat.h"

#include "platform/messenger/HistoryFormat.h"

namespace parlovox::demo {
namespace {

using namespace Qt::StringLiterals;

}  // namespace

QString HistoryEntry(const QString& friendlyName, const QString& message) {
    QString entry;
    platform::AppendHistoryMessage(entry, QString(friendlyName + u" says:"_s), message);
    return entry;
}

DemoChat::DemoChat(platform::SimMessenger& messenger, qint32 hwnd)
    : m_messenger(messenger), m_hwnd(hwnd) {
    // The input box is the edit control after the history box; the Send button is the button
    // captioned "&Send", as the client lays its window out.
    const QList<platform::ChildControl> children = m_messenger.WindowHandle(hwnd)->Children();
    std::optional<int> history;
    for (int i = 0; i < children.size(); ++i) {
        const platform::ChildControl& child = children.at(i);
        const bool edit =
            child.ClassName.startsWith(u"RichEdit"_s) || child.ClassName == u"InkEdit"_s;
        if (edit && !history) {
            history = i;
        } else if (edit && !m_inputIndex) {
            m_inputIndex = i;
        } else if (child.ClassName == u"Button"_s && child.Caption == u"&Send"_s && !m_sendIndex) {
            m_sendIndex = i;
        }
    }
    m_messenger.Watch(hwnd,
                      {[this](const auto& action) { ChildActed(action); }, [this] { Notify(); },
                       [this] {
                           m_closed = true;
                           Notify();
                       }});
}

DemoChat::~DemoChat() {
    if (!m_closed && m_messenger.HasWindow(m_hwnd)) m_messenger.Watch(m_hwnd, {});
}

QString DemoChat::History() const {
    if (m_closed) return {};
    return m_messenger.WindowHandle(m_hwnd)->History();
}

QStringList DemoChat::Participants() const {
    QStringList names;
    if (m_closed) return names;
    const auto contacts = m_messenger.WindowHandle(m_hwnd)->Contacts();
    for (int i = 0; i < contacts->Count(); ++i)
        names.append(contacts->Item(i)->FriendlyName());
    return names;
}

std::optional<QRect> DemoChat::Geometry() const {
    if (m_closed) return std::nullopt;
    const auto window = m_messenger.WindowHandle(m_hwnd);
    return QRect(window->Left(), window->Top(), window->Width(), window->Height());
}

void DemoChat::SetInput(const QString& text) {
    if (m_closed || text == m_input) return;
    m_input = text;
    Notify();
}

void DemoChat::Send() {
    if (m_closed || m_input.isEmpty()) return;
    const QString message = m_input;
    m_input.clear();
    m_messenger.AppendHistory(m_hwnd, HistoryEntry(m_messenger.FriendlyName, message));
    Notify();
}

void DemoChat::SetGeometry(const QRect& frame) {
    if (m_closed) return;
    m_messenger.MoveWindow(m_hwnd, frame.x(), frame.y(), frame.width(), frame.height());
}

void DemoChat::SetMinimised(bool minimised, const QRect& frame) {
    if (m_closed) return;
    if (minimised) {
        m_messenger.MoveWindow(m_hwnd, kMinimisedPosition, kMinimisedPosition, std::nullopt,
                               std::nullopt);
    } else {
        SetGeometry(frame);
    }
}

void DemoChat::Activate() {
    if (m_closed) return;
    m_messenger.ActivateWindow(m_hwnd);
}

void DemoChat::Close() {
    if (m_closed) return;
    // The notification reaches the program, then the watcher marks this chat closed.
    m_messenger.CloseWindow(m_hwnd);
}

void DemoChat::Notify() const {
    if (OnChanged) OnChanged();
}

void DemoChat::ChildActed(const platform::SimMessenger::ChildAction& action) {
    using Kind = platform::SimMessenger::ChildAction::Kind;
    if (action.What == Kind::SetText && action.Index == m_inputIndex) {
        // Setting a window's text replaces all of it, whatever the box held.
        m_input = action.Text;
        Notify();
    } else if (action.What == Kind::Press && action.Index == m_sendIndex) {
        Send();
    }
}

}  // namespace parlovox::demo
