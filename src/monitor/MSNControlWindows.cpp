// Conversation windows: the list of open windows and the characters of the one being read.

#include "app/Failure.h"
#include "app/TextHelpers.h"
#include "characters/Emoticons.h"
#include "monitor/MSNControl.h"
#include "platform/PlatformError.h"

namespace parlovox::monitor {

using app::IgnoreFailure;

QString MSNControl::WindowKey(qint32 hwnd) {
    return QLatin1Char('%') + QString::number(hwnd) + QLatin1Char('%');
}

QString MSNControl::EntryKey(qint32 hwnd) {
    return QLatin1Char('%') + QString::number(hwnd);
}

std::shared_ptr<platform::ConversationWnd> MSNControl::GetWindowAt(qint32 aHWND) const {
    const auto* found = m_conversationWindows.Find(WindowKey(aHWND));
    return found != nullptr ? *found : nullptr;
}

std::shared_ptr<platform::ConversationWnd> MSNControl::GetTheWindowAt(int pos) const {
    const auto* found = m_conversationWindows.At(pos);
    if (found == nullptr) throw platform::PlatformError("no conversation window at this position");
    return *found;
}

QString MSNControl::ContactNamesText(qint32 hwnd) const {
    try {
        const auto window = GetWindowAt(hwnd);
        if (!window) return {};
        const auto contacts = window->Contacts();
        QString text;
        const int count = contacts->Count();
        for (int i = 0; i < count; ++i) {
            if (i == 4) {
                text += QStringLiteral(",...");
                break;
            }
            const QString name = app::TrimSpaces(
                characters::ReplaceEmoticons(contacts->Item(i)->FriendlyName(), false));
            if (name.isEmpty()) continue;
            text += text.isEmpty() ? name : QStringLiteral(", ") + name;
        }
        return text;
    } catch (const platform::PlatformError&) {
        return {};
    }
}

void MSNControl::MSNAPI_OnIMWindowCreated(
    const std::shared_ptr<platform::ConversationWnd>& pIMWindow) {
    qint32 hwnd = 0;
    const bool known = IgnoreFailure([&] { hwnd = pIMWindow->HWND(); });
    if (known) m_conversationWindows.Add(WindowKey(hwnd), pIMWindow);
    if (known) {
        IgnoreFailure([&] {
            m_deps.MainFrm.ConversationsList().AddItem(
                QStringLiteral("Conversation with:"), ContactNamesText(hwnd), EntryKey(hwnd),
                !m_deps.State.ReadingActive, m_deps.MainFrm.ConvIcon());
        });
    }
    IgnoreFailure([&] { m_deps.MainFrm.SetStartConvButtEnabled(true); });
}

void MSNControl::MSNAPI_OnIMWindowDestroyed(
    const std::shared_ptr<platform::ConversationWnd>& pIMWindow) {
    try {
        const qint32 hwnd = pIMWindow->HWND();
        if (!m_conversationWindows.Remove(WindowKey(hwnd))) return;  // never listed
        if (hwnd == m_deps.State.ReadingWindowHandle) {
            RemoveMoniteredWindowContacts();
            if (m_deps.State.ReadingActive) m_deps.MainFrm.StartConvButt_Click();
        }
        app::EntryList& list = m_deps.MainFrm.ConversationsList();
        list.RemoveItem(EntryKey(hwnd));
        if (list.GetItemCount() <= 0) m_deps.MainFrm.SetStartConvButtEnabled(false);
    } catch (const platform::PlatformError&) {
        // The first failing step ends the handling.
    }
}

void MSNControl::MSNAPI_OnIMWindowContactAdded(
    const std::shared_ptr<platform::MessengerContact>& pContact,
    const std::shared_ptr<platform::ConversationWnd>& pIMWindow) {
    try {
        const qint32 hwnd = pIMWindow->HWND();
        m_deps.MainFrm.ConversationsList().EditItemText(EntryKey(hwnd), ContactNamesText(hwnd));
        const app::ProcessState& state = m_deps.State;
        if (!state.ReadingActive || state.ReadingWindowHandle == 0) return;
        const auto reading = GetWindowAt(state.ReadingWindowHandle);
        if (!reading) return;  // the window being read is no longer listed
        if (reading->HWND() == hwnd) m_deps.Characters.LoadContactCharacter(pContact->SigninName());
    } catch (const platform::PlatformError&) {
        // A failing client call ends the handling.
    }
}

void MSNControl::MSNAPI_OnIMWindowContactRemoved(
    const std::shared_ptr<platform::MessengerContact>& pContact,
    const std::shared_ptr<platform::ConversationWnd>& pIMWindow) {
    try {
        const qint32 hwnd = pIMWindow->HWND();
        m_deps.MainFrm.ConversationsList().EditItemText(EntryKey(hwnd), ContactNamesText(hwnd));
        if (!m_deps.State.ReadingActive) return;
        const auto reading = GetWindowAt(m_deps.State.ReadingWindowHandle);
        if (!reading) return;
        if (reading->HWND() == hwnd) {
            RemoveMoniteredContact(pContact->SigninName());
            if (m_deps.State.Options.AutoAttachChar != 0) ReArrangeLoadedCharacterPositions();
        }
    } catch (const platform::PlatformError&) {
        // A failing client call ends the handling.
    }
}

void MSNControl::MSNAPI_OnIMWindowActivated(
    const std::shared_ptr<platform::ConversationWnd>& pIMWindow) {
    const app::ProcessState& state = m_deps.State;
    // Only a reading that is on follows: one the user stopped does not start by itself.
    if (!state.Extras.On("FollowActive") || !state.ReadingActive) return;
    try {
        const qint32 hwnd = pIMWindow->HWND();
        if (hwnd == state.ReadingWindowHandle || !GetWindowAt(hwnd)) return;
        m_deps.MainFrm.SwitchReadingTo(EntryKey(hwnd));
    } catch (const platform::PlatformError&) {
        // A window that has gone in between is not read.
    }
}

void MSNControl::AddMoniteredWindowContacts() {
    const qint32 reading = m_deps.State.ReadingWindowHandle;
    try {
        const auto window = GetWindowAt(reading);
        if (!window) return;
        const auto contacts = window->Contacts();
        const int count = contacts->Count();
        for (int i = 0; i < count; ++i) {
            m_deps.Characters.LoadContactCharacter(contacts->Item(i)->SigninName());
            // A message box while loading lets events in; once they stopped this reading, no
            // character may be loaded for it any more.
            if (!m_deps.State.ReadingActive || m_deps.State.ReadingWindowHandle != reading) return;
        }
    } catch (const platform::PlatformError&) {
        // Characters loaded so far stay.
    }
}

void MSNControl::RemoveMoniteredContact(const QString& aContact) {
    m_deps.Characters.ForgetContact(aContact);
    IgnoreFailure([&] { m_deps.Agent.Unload(aContact); });
}

void MSNControl::RemoveMoniteredWindowContacts() {
    const auto keys = m_deps.Characters.Loaded().LoadedContactKeys.Keys();
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        RemoveMoniteredContact(*key);
    m_deps.Characters.ForgetPendingLoads();
}

void MSNControl::EnableMoniterTimer(bool DoEnable) {
    m_readMoniter->SetEnabled(DoEnable);
    // The characters of a reading that ends go; so does what they were doing for typing.
    if (!DoEnable) m_typing.clear();
}

}  // namespace parlovox::monitor
