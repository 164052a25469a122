#pragma once

#include <QString>
#include <QUrl>

namespace parlovox::updater {

/// The controls of `MainFrm` whose caption and visibility change while the program runs.
enum class Control { VerLbl, DnldButt };

enum class MsgIcon { Information, Critical };

/// What the update check asks of its window and the desktop. The widget window implements it;
/// tests use a recording fake.
class UpdaterView {
public:
    virtual ~UpdaterView() = default;

    /// Sets a control's caption. Captions are drawn as plain text; "&" marks a mnemonic.
    virtual void SetCaption(Control control, const QString& caption) = 0;
    virtual void SetVisible(Control control, bool visible) = 0;
    /// Shows `MainFrm`, which stays hidden until there is something to show.
    virtual void ShowWindow() = 0;
    /// Shows a modal message box with an OK button; the text is plain text.
    virtual void MsgBox(const QString& title, const QString& text, MsgIcon icon) = 0;
    /// Opens a web page in the user's browser; failures are ignored.
    virtual void Open(const QUrl& address) = 0;
    /// Ends the program once control returns to the event loop.
    virtual void EndProgram() = 0;
};

}  // namespace parlovox::updater
