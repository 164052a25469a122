#include "ui/windows/QuickMsgController.h"

#include "app/Failure.h"
#include "app/TextHelpers.h"

#include <QStringList>

#include <optional>

namespace parlovox::ui {

using app::IgnoreFailure;

namespace {

/// Where the quick message goes among a conversation window's children, by index.
struct SendTargets {
    std::optional<int> History;
    std::optional<int> Input;
    std::optional<int> SendButton;
};

/// The first child of a class after an index (-1: from the first child), as a window search
/// that starts after a given child finds it.
std::optional<int> NextOfClass(const QList<platform::ChildControl>& children,
                               const QString& className, int after) {
    for (int i = after + 1; i < children.size(); ++i) {
        if (children.at(i).ClassName == className) return i;
    }
    return std::nullopt;
}

/// The history box is the first rich edit control and the input box the next one of the same
/// kind. Clients using the ANSI control are tried first, then the Unicode one; a client with ink
/// input has an InkEdit control after the history box instead.
SendTargets FindSendTargets(const QList<platform::ChildControl>& children) {
    const auto pair = [&](const QString& className) {
        SendTargets found;
        found.History = NextOfClass(children, className, -1);
        if (found.History) found.Input = NextOfClass(children, className, *found.History);
        return found;
    };
    SendTargets targets = pair(QStringLiteral("RichEdit20A"));
    if (!targets.History || !targets.Input) targets = pair(QStringLiteral("RichEdit20W"));
    if (!targets.Input) {
        targets.Input =
            NextOfClass(children, QStringLiteral("InkEdit"), targets.History.value_or(-1));
    }
    for (int i = 0; i < children.size(); ++i) {
        const platform::ChildControl& child = children.at(i);
        if (child.ClassName == QStringLiteral("Button") &&
            child.Caption == QStringLiteral("&Send")) {
            targets.SendButton = i;
            break;
        }
    }
    return targets;
}

QList<QuickMsgMenuEntry> CaptionsInserted(const QStringList& captions) {
    QList<QuickMsgMenuEntry> entries;
    for (const QString& caption : captions)
        entries.append({caption, caption});
    return entries;
}

}  // namespace

const QList<QuickMsgMenuEntry>& QuickMsgController::SmiliesMenu() {
    static const QList<QuickMsgMenuEntry> entries{
        {QStringLiteral(" Happy"), QStringLiteral(":)")},
        {QStringLiteral(" Open-Mouthed"), QStringLiteral(":D")},
        {QStringLiteral(" Winking"), QStringLiteral(";)")},
        {QStringLiteral(" Surprised"), QStringLiteral(":O")},
        {QStringLiteral(" Tongue out"), QStringLiteral(":p")},
        {QStringLiteral(" Hot"), QStringLiteral("(H)")},
        {QStringLiteral(" Angry"), QStringLiteral(":@")},
        {QStringLiteral(" Confused"), QStringLiteral(":S")},
        {QStringLiteral(" Embarrassed"), QStringLiteral(":$")},
        {QStringLiteral(" Sad"), QStringLiteral(":(")},
        {QStringLiteral(" Crying"), QStringLiteral(":'(")},
        {QStringLiteral(" Disappointed"), QStringLiteral(":|")},
    };
    return entries;
}

const QList<QuickMsgMenuEntry>& QuickMsgController::CannedMenu() {
    static const QList<QuickMsgMenuEntry> entries = CaptionsInserted(
        {QStringLiteral("Thank you"), QStringLiteral("Always a pleasure"),
         QStringLiteral("Be right back (BRB)"), QStringLiteral("Sorry, I was away")});
    return entries;
}

const QList<QuickMsgMenuEntry>& QuickMsgController::EffectsMenu() {
    static const QList<QuickMsgMenuEntry> entries = CaptionsInserted(
        {QStringLiteral("(lol)"), QStringLiteral("(birthday)"), QStringLiteral("(whistle)"),
         QStringLiteral("(boo)"), QStringLiteral("(run)"), QStringLiteral("(ohh)"),
         QStringLiteral("(slap)"), QStringLiteral("(sniff)"), QStringLiteral("(sigh)")});
    return entries;
}

QuickMsgController::QuickMsgController(Dependencies dependencies, QuickMsgView& view)
    : m_deps(std::move(dependencies)), m_view(view) {}

void QuickMsgController::Form_Load() {
    m_text = Placeholder;
    m_view.SetQuicTextBox(m_text, int(m_text.size()));
    UpdateSendButt();
    m_view.FocusQuicTextBox();
    // Focusing a window that is not shown yet raises no focus event; the bar must still open
    // with its placeholder selected, so that the first key typed replaces it.
    SelectAll();
}

void QuickMsgController::QuicTextBox_Change(const QString& text) {
    if (m_closed) return;
    m_text = text;
    UpdateSendButt();
}

void QuickMsgController::SmiliesMenu_Click(int index) {
    if (index < 0 || index >= SmiliesMenu().size()) return;
    Insert(SmiliesMenu().at(index).Insertion, Insertion::Append);
}

void QuickMsgController::CannedMenu_Click(int index) {
    if (index < 0 || index >= CannedMenu().size()) return;
    Insert(CannedMenu().at(index).Insertion, Insertion::Replace);
}

void QuickMsgController::EffectsMenu_Click(int index) {
    if (index < 0 || index >= EffectsMenu().size()) return;
    Insert(EffectsMenu().at(index).Insertion, Insertion::Append);
}

void QuickMsgController::CloseMenu_Click() {
    if (m_closed) return;
    CloseBar();
}

void QuickMsgController::SendButt_Click() {
    if (m_closed || !m_sendEnabled) return;
    SendToConversation();
    CloseBar();
}

void QuickMsgController::Insert(const QString& text, Insertion how) {
    if (m_closed) return;
    if (m_text == Placeholder) m_text.clear();
    if (how == Insertion::Replace) {
        m_text = text;
    } else {
        m_text += text;
    }
    m_view.SetQuicTextBox(m_text, int(m_text.size()));
    UpdateSendButt();
}

void QuickMsgController::SelectAll() {
    if (m_closed) return;
    m_view.SelectQuicTextBox(0, int(m_text.size()));
}

void QuickMsgController::UpdateSendButt() {
    m_sendEnabled = !m_text.isEmpty() && m_text != Placeholder;
    m_view.SetSendButtEnabled(m_sendEnabled);
}

void QuickMsgController::SendToConversation() {
    const qint32 handle = m_deps.State.ReadingWindowHandle;
    if (!m_deps.State.ReadingActive || handle == 0) return;
    std::shared_ptr<platform::ConversationWnd> window;
    IgnoreFailure([&] { window = m_deps.WindowAt(handle); });
    // The conversation has closed since reading started: there is nowhere to send to.
    if (!window) return;

    // A client that cannot list the children leaves nothing found, which is reported below.
    QList<platform::ChildControl> children;
    IgnoreFailure([&] { children = window->Children(); });
    const SendTargets targets = FindSendTargets(children);
    if (!targets.History || !targets.Input) {
        ShowSendFailure();
        return;
    }
    // Pressing Send after the text could not be put in would send whatever the user had left
    // half-typed in the conversation's own input box, so the press depends on the fill.
    const bool filled = IgnoreFailure([&] { window->SetChildText(*targets.Input, m_text); });
    if (filled && targets.SendButton) {
        IgnoreFailure([&] { window->PressChild(*targets.SendButton); });
    }
}

void QuickMsgController::ShowSendFailure() {
    const QString text =
        QStringLiteral("Parlovox is unable to send your quick message. Try sending it manually!") +
        app::CrLf + QStringLiteral("Please report this to ") + m_deps.SupportEmail;
    m_deps.Shell.MsgBox(QStringLiteral("Unable to send Quick message!"), text,
                        platform::MsgIcon::Critical, platform::MsgButtons::Ok);
}

void QuickMsgController::CloseBar() {
    // A host that failed to close leaves the bar open, and it must still answer the user.
    m_closed = IgnoreFailure([&] {
        if (m_deps.Close) m_deps.Close();
    });
}

}  // namespace parlovox::ui
