#pragma once

#include "ui/controls/CoolListModel.h"

#include <QString>
#include <QStringList>

namespace parlovox::ui {

/// Width in twips of the conversation frame.
inline constexpr int MainFrameWidthTwips = 4575;
/// Width in twips of each option frame. Wider than the conversation frame so that the
/// longest option, "Enable Emoticon Reading/Playing (Recommended)", shows whole beside its
/// check box at the window's small dialog font.
inline constexpr int OptionFrameWidthTwips = 4650;

/// What the main window's behaviour asks of its widgets. Controls are named as in the window
/// ("MainFrame", "StartConvButt", "SignOutFrame", "SystemMenuRestoreWindow", "MainFrm" for the
/// window itself, ...).
class MainFrmView {
public:
    virtual ~MainFrmView() = default;
    virtual void SetCaption(const QString& control, const QString& text) = 0;
    virtual void SetEnabled(const QString& control, bool enabled) = 0;
    virtual void SetVisible(const QString& control, bool visible) = 0;
    /// A check box's value: 0 unchecked, 1 checked, 2 greyed.
    virtual void SetCheck(const QString& control, int value) = 0;
    virtual void SetText(const QString& control, const QString& text) = 0;
    /// The sound schemes and the selected one (-1 for none).
    virtual void SetSchemeList(const QStringList& names, int selected) = 0;
    /// The window's outer width, in twips (15 to a pixel at 96 dots per inch).
    virtual void SetWindowWidthTwips(int twips) = 0;
    virtual void SetTrayIcon(bool present) = 0;
    /// The conversation list's entries changed.
    virtual void ListChanged(const controls::CoolListChange& change) = 0;
};

}  // namespace parlovox::ui
