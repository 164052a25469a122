#pragma once

#include "platform/messenger/Messenger.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace parlovox::platform {

struct SimContactInfo {
    QString Signin;
    QString Friendly;
};

/// A messenger client that lives in memory: the scenario runner, the tests and the built-in
/// demo drive it, and it raises the same notifications as a real client. Every call fails
/// while it is "not installed"; a closed window's calls fail too.
class SimMessenger final : public Messenger {
public:
    struct Geometry {
        qint32 Left = 200;
        qint32 Top = 300;
        qint32 Width = 400;
        qint32 Height = 300;
    };
    /// Something the program did to a window's child control.
    struct ChildAction {
        enum class Kind { SetText, Press } What;
        qint32 Hwnd;
        int Index;
        QString ClassName;
        QString Text;
    };
    /// What a driver that draws a window on the screen (the demo's chat windows) is told.
    struct WindowWatcher {
        /// The program set the text of a child control or pressed it.
        std::function<void(const ChildAction&)> ChildActed;
        /// The history or the participants changed.
        std::function<void()> Changed;
        /// The window has closed; its calls fail from now on.
        std::function<void()> Closed;
    };

    SimMessenger() = default;

    // Messenger
    void Signin() override;
    qint32 MyStatus() const override;
    QString MySigninName() const override;
    QString MyFriendlyName() const override;
    qint32 UnreadEmailCount(qint32 folder) const override;
    std::shared_ptr<MessengerContacts> MyContacts() const override;
    void SetEventSink(MessengerEvents* sink) override { m_sink = sink; }
    [[nodiscard]] bool TellsHistoryChanges() const override { return true; }

    // State, set by the driver.
    bool Installed = true;
    qint32 Status = StatusOffline;
    QString SigninName;
    QString FriendlyName;
    std::optional<qint32> Unread = 0;  ///< nothing makes the call fail
    QList<SimContactInfo> Contacts;
    /// Called when the program asks the client to sign in.
    std::function<void()> OnSigninRequested;
    /// Called for every change the program makes to a window's children.
    std::function<void(const ChildAction&)> OnChildAction;

    // Events, raised after the state has been changed.
    void RaiseSignin(qint32 hr);
    void RaiseSignout();
    void RaiseStatus(qint32 status);
    void RaiseFriendlyNameChange(const QString& previous);
    void RaiseUnreadChange();
    void RaiseShutdown();
    /// A contact starts or stops typing to the user.
    void RaiseTyping(const QString& signin, bool typing);

    /// Opens a conversation window and raises OnIMWindowCreated.
    void OpenWindow(qint32 hwnd, const QList<SimContactInfo>& contacts, const QString& history,
                    Geometry geometry, const QList<ChildControl>& children);
    /// Raises OnIMWindowDestroyed; the window is gone from the client afterwards.
    void CloseWindow(qint32 hwnd);
    /// The user turned to the window; raises OnIMWindowActivated.
    void ActivateWindow(qint32 hwnd);
    void AddWindowContact(qint32 hwnd, const SimContactInfo& contact);
    void RemoveWindowContact(qint32 hwnd, const QString& signin);
    void AppendHistory(qint32 hwnd, const QString& text);
    void SetHistory(qint32 hwnd, const QString& text);
    void MoveWindow(qint32 hwnd, std::optional<qint32> left, std::optional<qint32> top,
                    std::optional<qint32> width, std::optional<qint32> height);

    [[nodiscard]] bool HasWindow(qint32 hwnd) const { return m_windows.contains(hwnd); }
    /// The open window with this handle, as the program sees it; throws when there is none.
    [[nodiscard]] std::shared_ptr<ConversationWnd> WindowHandle(qint32 hwnd) const;
    /// Tells the watcher about an open window from now until it closes (one watcher a window).
    void Watch(qint32 hwnd, WindowWatcher watcher);
    /// The default children of a conversation window: history box, input box, Send button.
    [[nodiscard]] static QList<ChildControl> DefaultChildren();

private:
    class Window;
    class Contact;
    class ContactList;

    void RequireInstalled() const;
    [[nodiscard]] std::shared_ptr<Window> WindowAt(qint32 hwnd) const;

    MessengerEvents* m_sink = nullptr;
    QMap<qint32, std::shared_ptr<Window>> m_windows;
};

}  // namespace parlovox::platform
