#pragma once

#include "app/EntryList.h"

#include <QString>

namespace parlovox::app {

/// What the rest of the program uses of the main window.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    /// The load procedure: run when the window is created and at every start-up run.
    virtual void Form_Load() = 0;
    /// Shows (true) or hides the signed-out panel; also empties the conversation list and
    /// forgets the account key.
    virtual void ShowSignOut(bool showFrame) = 0;
    /// Starts or stops reading the selected conversation.
    virtual void StartConvButt_Click() = 0;
    /// Reads the conversation of another entry of ConversationsList instead, as the user does by
    /// stopping, choosing that entry and starting again. An entry not listed changes nothing.
    virtual void SwitchReadingTo(const QString& entryKey) = 0;
    virtual void SetStartConvButtEnabled(bool enabled) = 0;
    [[nodiscard]] virtual QString MainFrameCaption() const = 0;
    virtual void SetMainFrameCaption(const QString& caption) = 0;
    /// The list of open conversations (ConversationsList).
    virtual EntryList& ConversationsList() = 0;
    /// The picture of conversation entries.
    [[nodiscard]] virtual QString ConvIcon() const = 0;
    virtual void SetWindowResizeTimer(bool on) = 0;
    /// Removes the tray icon, if there is one.
    virtual void DeleteSystemTrayIcon() = 0;

    /// Whether a secondary window of this form name is open (exact name).
    [[nodiscard]] virtual bool IsFormLoaded(const QString& name) const = 0;
    virtual void UnloadForm(const QString& name) = 0;
};

}  // namespace parlovox::app
