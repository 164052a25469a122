#pragma once

#include "app/ProcessState.h"
#include "platform/messenger/Messenger.h"
#include "platform/shell/Shell.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace parlovox::ui {

/// One entry of a menu of the quick message bar: its caption and the text it puts in.
struct QuickMsgMenuEntry {
    QString Caption;
    QString Insertion;
};

/// What the quick message bar's behaviour asks of its widgets.
class QuickMsgView {
public:
    virtual ~QuickMsgView() = default;
    /// Replaces the text of `QuicTextBox` and puts the caret at a position, with no selection.
    virtual void SetQuicTextBox(const QString& text, int caret) = 0;
    /// Selects a stretch of `QuicTextBox`.
    virtual void SelectQuicTextBox(int start, int length) = 0;
    virtual void SetSendButtEnabled(bool enabled) = 0;
    /// Gives `QuicTextBox` the keyboard focus.
    virtual void FocusQuicTextBox() = 0;
};

/// The quick message bar's behaviour: it owns the text of `QuicTextBox` and its placeholder,
/// enables `SendButt`, makes the menus' insertions, and sends the text through the child
/// controls of the conversation window being read. Headless: its widgets sit behind
/// QuickMsgView.
class QuickMsgController final {
public:
    struct Dependencies {
        /// Read for the conversation being read: `ReadingActive`, `ReadingWindowHandle`.
        const app::ProcessState& State;
        platform::Shell& Shell;
        /// Named in the message shown when a quick message cannot be sent.
        QString SupportEmail;
        /// The open conversation window of a handle, or nullptr (the monitor's GetWindowAt).
        std::function<std::shared_ptr<platform::ConversationWnd>(qint32 hwnd)> WindowAt;
        /// Unloads the bar and gives the main window the focus.
        std::function<void()> Close;
    };

    /// The text the bar opens with; the text box's text is compared with it.
    inline static const QString Placeholder =
        QStringLiteral("Enter your quick message and press Enter...");
    /// Typing stops at this many characters; menu insertions are not held to it.
    static constexpr int MaxTypedLength = 300;

    /// The Smilies entries in menu order; each appends its emoticon code. The smiley pictures
    /// follow the same order.
    [[nodiscard]] static const QList<QuickMsgMenuEntry>& SmiliesMenu();
    /// The Canned entries; each replaces the whole text with its caption.
    [[nodiscard]] static const QList<QuickMsgMenuEntry>& CannedMenu();
    /// The Effects entries after the heading; each appends its caption.
    [[nodiscard]] static const QList<QuickMsgMenuEntry>& EffectsMenu();
    /// The disabled first line of the Effects menu, which is not an entry.
    inline static const QString EffectsHeading = QStringLiteral("- For Parlovox Users Only -");

    QuickMsgController(Dependencies dependencies, QuickMsgView& view);
    QuickMsgController(const QuickMsgController&) = delete;
    QuickMsgController& operator=(const QuickMsgController&) = delete;

    /// Puts the placeholder in the text box, disables `SendButt` and focuses the text box with
    /// its whole text selected.
    void Form_Load();

    /// The user changed the text (typing, deleting, pasting).
    void QuicTextBox_Change(const QString& text);
    void QuicTextBox_GotFocus() { SelectAll(); }
    void QuicTextBox_DblClick() { SelectAll(); }
    /// Whether what the user types next replaces the whole text rather than going in at the
    /// caret: so it does while the placeholder shows, wherever a click has put the caret, so
    /// that the placeholder is never part of what is sent.
    [[nodiscard]] bool TypingReplacesText() const { return !m_closed && m_text == Placeholder; }

    /// Menu entries by position (Effects counted after its heading); other positions do nothing.
    void SmiliesMenu_Click(int index);
    void CannedMenu_Click(int index);
    void EffectsMenu_Click(int index);
    void CloseMenu_Click();
    /// Esc in the text box or the window: closes the bar as the Close menu does.
    void KeyEscape() { CloseMenu_Click(); }

    /// `SendButt` or Enter: puts the text into the conversation window and presses its Send
    /// button, then closes the bar. Does nothing while `SendButt` is disabled.
    void SendButt_Click();

    [[nodiscard]] const QString& Text() const { return m_text; }
    [[nodiscard]] bool SendEnabled() const { return m_sendEnabled; }
    /// The bar has asked to be closed; it takes no more input.
    [[nodiscard]] bool Closed() const { return m_closed; }

private:
    enum class Insertion { Append, Replace };

    void Insert(const QString& text, Insertion how);
    void SelectAll();
    void UpdateSendButt();
    void SendToConversation();
    void ShowSendFailure();
    void CloseBar();

    Dependencies m_deps;
    QuickMsgView& m_view;
    QString m_text = Placeholder;
    bool m_sendEnabled = false;
    bool m_closed = false;
};

}  // namespace parlovox::ui
