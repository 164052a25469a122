#include "demo/client/SimMessenger.h"

#include "platform/PlatformError.h"

namespace parlovox::platform {

class SimMessenger::Contact final : public MessengerContact {
public:
    explicit Contact(SimContactInfo info) : m_info(std::move(info)) {}
    QString FriendlyName() const override { return m_info.Friendly; }
    QString SigninName() const override { return m_info.Signin; }

private:
    SimContactInfo m_info;
};

class SimMessenger::ContactList final : public MessengerContacts {
public:
    explicit ContactList(const QList<SimContactInfo>& contacts) {
        for (const SimContactInfo& info : contacts)
            m_items.append(std::make_shared<Contact>(info));
    }
    int Count() const override { return int(m_items.size()); }
    std::shared_ptr<MessengerContact> Item(int index) const override {
        if (index < 0 || index >= m_items.size()) throw PlatformError("no contact at this index");
        return m_items.at(index);
    }

private:
    QList<std::shared_ptr<MessengerContact>> m_items;
};

class SimMessenger::Window final : public ConversationWnd {
public:
    Window(SimMessenger& owner, qint32 hwnd, QList<SimContactInfo> contacts, QString history,
           Geometry geometry, QList<ChildControl> children)
        : Contacts_(std::move(contacts)),
          History_(std::move(history)),
          Geometry_(geometry),
          Children_(std::move(children)),
          m_owner(owner),
          m_hwnd(hwnd) {}

    qint32 HWND() const override { return Check(), m_hwnd; }
    qint32 Left() const override { return Check(), Geometry_.Left; }
    qint32 Top() const override { return Check(), Geometry_.Top; }
    qint32 Width() const override { return Check(), Geometry_.Width; }
    qint32 Height() const override { return Check(), Geometry_.Height; }
    std::shared_ptr<MessengerContacts> Contacts() const override {
        Check();
        return std::make_shared<ContactList>(Contacts_);
    }
    QString History() const override { return Check(), History_; }
    QList<ChildControl> Children() const override { return Check(), Children_; }
    void SetChildText(int index, const QString& text) override {
        Act(ChildAction::Kind::SetText, index, text);
        ChildTexts[index] = text;
    }
    void PressChild(int index) override { Act(ChildAction::Kind::Press, index, {}); }

    void Close() {
        m_closed = true;
        if (Watcher.Closed) Watcher.Closed();
    }
    void NotifyChanged() const {
        if (Watcher.Changed) Watcher.Changed();
    }

    QList<SimContactInfo> Contacts_;
    QString History_;
    Geometry Geometry_;
    QList<ChildControl> Children_;
    QMap<int, QString> ChildTexts;
    WindowWatcher Watcher;

private:
    void Check() const {
        m_owner.RequireInstalled();
        if (m_closed) throw PlatformError("the conversation window has closed");
    }
    void Act(ChildAction::Kind kind, int index, const QString& text) {
        Check();
        if (index < 0 || index >= Children_.size()) throw PlatformError("no such child control");
        if (m_owner.OnChildAction) {
            m_owner.OnChildAction({kind, m_hwnd, index, Children_.at(index).ClassName, text});
        }
        if (Watcher.ChildActed) {
            Watcher.ChildActed({kind, m_hwnd, index, Children_.at(index).ClassName, text});
        }
    }

    SimMessenger& m_owner;
    qint32 m_hwnd;
    bool m_closed = false;
};

void SimMessenger::RequireInstalled() const {
    if (!Installed) throw PlatformError("the messenger client is not installed");
}

std::shared_ptr<SimMessenger::Window> SimMessenger::WindowAt(qint32 hwnd) const {
    const auto found = m_windows.constFind(hwnd);
    if (found == m_windows.cend()) throw PlatformError("no conversation window with this handle");
    return *found;
}

void SimMessenger::Signin() {
    RequireInstalled();
    if (OnSigninRequested) OnSigninRequested();
}

qint32 SimMessenger::MyStatus() const {
    RequireInstalled();
    return Status;
}

QString SimMessenger::MySigninName() const {
    RequireInstalled();
    return SigninName;
}

QString SimMessenger::MyFriendlyName() const {
    RequireInstalled();
    return FriendlyName;
}

qint32 SimMessenger::UnreadEmailCount(qint32) const {
    RequireInstalled();
    if (!Unread) throw PlatformError("the unread count is not available");
    return *Unread;
}

std::shared_ptr<MessengerContacts> SimMessenger::MyContacts() const {
    RequireInstalled();
    return std::make_shared<ContactList>(Contacts);
}

void SimMessenger::RaiseSignin(qint32 hr) {
    if (m_sink) m_sink->OnSignin(hr);
}

void SimMessenger::RaiseSignout() {
    Status = StatusOffline;
    if (m_sink) m_sink->OnSignout();
}

void SimMessenger::RaiseStatus(qint32 status) {
    Status = status;
    if (m_sink) m_sink->OnMyStatusChange(0, status);
}

void SimMessenger::RaiseFriendlyNameChange(const QString& previous) {
    if (m_sink) m_sink->OnMyFriendlyNameChange(0, previous);
}

void SimMessenger::RaiseUnreadChange() {
    if (m_sink) m_sink->OnUnreadEmailChange(0, Unread.value_or(0));
}

void SimMessenger::RaiseTyping(const QString& signin, bool typing) {
    if (m_sink) m_sink->OnContactTyping(signin, typing);
}

void SimMessenger::RaiseShutdown() {
    if (m_sink) m_sink->OnAppShutdown();
}

void SimMessenger::OpenWindow(qint32 hwnd, const QList<SimContactInfo>& contacts,
                              const QString& history, Geometry geometry,
                              const QList<ChildControl>& children) {
    // A handle that is open already is the same window reported again, with its new state.
    std::shared_ptr<Window> window = m_windows.value(hwnd);
    if (window) {
        window->Contacts_ = contacts;
        window->History_ = history;
        window->Geometry_ = geometry;
        window->Children_ = children;
        window->NotifyChanged();
    } else {
        window = std::make_shared<Window>(*this, hwnd, contacts, history, geometry, children);
        m_windows.insert(hwnd, window);
    }
    if (m_sink) m_sink->OnIMWindowCreated(window);
}

void SimMessenger::CloseWindow(qint32 hwnd) {
    const auto found = m_windows.constFind(hwnd);
    if (found == m_windows.cend()) return;
    const std::shared_ptr<Window> window = *found;
    // The notification comes while the window still answers; afterwards it is gone.
    if (m_sink) m_sink->OnIMWindowDestroyed(window);
    window->Close();
    m_windows.remove(hwnd);
}

void SimMessenger::ActivateWindow(qint32 hwnd) {
    const auto window = WindowAt(hwnd);
    if (m_sink) m_sink->OnIMWindowActivated(window);
}

void SimMessenger::AddWindowContact(qint32 hwnd, const SimContactInfo& contact) {
    const auto window = WindowAt(hwnd);
    window->Contacts_.append(contact);
    window->NotifyChanged();
    if (m_sink) m_sink->OnIMWindowContactAdded(std::make_shared<Contact>(contact), window);
}

void SimMessenger::RemoveWindowContact(qint32 hwnd, const QString& signin) {
    const auto window = WindowAt(hwnd);
    SimContactInfo removed{signin, {}};
    for (qsizetype i = 0; i < window->Contacts_.size(); ++i) {
        if (window->Contacts_.at(i).Signin.compare(signin, Qt::CaseInsensitive) == 0) {
            removed = window->Contacts_.takeAt(i);
            break;
        }
    }
    window->NotifyChanged();
    if (m_sink) m_sink->OnIMWindowContactRemoved(std::make_shared<Contact>(removed), window);
}

void SimMessenger::AppendHistory(qint32 hwnd, const QString& text) {
    const auto window = WindowAt(hwnd);
    window->History_ += text;
    window->NotifyChanged();
    if (m_sink) m_sink->OnHistoryChanged(window);
}

void SimMessenger::SetHistory(qint32 hwnd, const QString& text) {
    const auto window = WindowAt(hwnd);
    window->History_ = text;
    window->NotifyChanged();
    if (m_sink) m_sink->OnHistoryChanged(window);
}

std::shared_ptr<ConversationWnd> SimMessenger::WindowHandle(qint32 hwnd) const {
    return WindowAt(hwnd);
}

void SimMessenger::Watch(qint32 hwnd, WindowWatcher watcher) {
    WindowAt(hwnd)->Watcher = std::move(watcher);
}

void SimMessenger::MoveWindow(qint32 hwnd, std::optional<qint32> left, std::optional<qint32> top,
                              std::optional<qint32> width, std::optional<qint32> height) {
    Geometry& g = WindowAt(hwnd)->Geometry_;
    g.Left = left.value_or(g.Left);
    g.Top = top.value_or(g.Top);
    g.Width = width.value_or(g.Width);
    g.Height = height.value_or(g.Height);
}

QList<ChildControl> SimMessenger::DefaultChildren() {
    return {{QStringLiteral("RichEdit20W"), {}},
            {QStringLiteral("RichEdit20W"), {}},
            {QStringLiteral("Button"), QStringLiteral("&Send")}};
}

}  // namespace parlovox::platform
