#pragma once

#include "ui/controls/CoolListModel.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace parlovox::ui {

/// Width in twips of the conversation frame.
inline constexpr int MainFrameWidthTwips = 4575;
/// Width in twips of each option frame. Wider than the conversation frame so that the
/// longest option, "Enable Emoticon Reading/Playing (Recommended)", shows whole beside its
/// check box at the window's small dialog font.
inline constexpr int OptionFrameWidthTwips = 4650;

/// The controls of the main window that its behaviour addresses, by their names in the window
/// (the window itself is "MainFrm").
inline constexpr std::array<std::string_view, 24> MainFrmControls{"MainFrm",
                                                                  "MainFrame",
                                                                  "StartConvButt",
                                                                  "ReadOptnsButt",
                                                                  "SignOutFrame",
                                                                  "ConversationsList",
                                                                  "ParlovoxFrame",
                                                                  "CharFrame",
                                                                  "ReadTextFrame",
                                                                  "EmotReadingFrame",
                                                                  "UpdatesCheck",
                                                                  "AutoMinimizeCheck",
                                                                  "HideIdleCheck",
                                                                  "AutoHideBalloonCheck",
                                                                  "AutoAttachCheck",
                                                                  "AutoCorrectTextCheck",
                                                                  "IgnoreCharsCheck",
                                                                  "PlayReadEmoticonCheck",
                                                                  "IgnoreCharTxt",
                                                                  "SoundSchemeList",
                                                                  "SystemMenu",
                                                                  "SystemMenuRestoreWindow",
                                                                  "SystemMenuStopReadingConver",
                                                                  "SystemMenuExitParlovox"};

/// The name of one of MainFrmControls. Written as a literal it is checked while compiling, so
/// a mistyped name does not compile; a name from outside goes through FromText.
class ControlName {
public:
    consteval ControlName(const char* name) : m_name(name) {
        if (!IsControl(m_name)) throw "not a control of the main window";
    }
    /// The control of a name, or nothing when the main window has no such control.
    [[nodiscard]] static std::optional<ControlName> FromText(QStringView text) {
        for (const std::string_view name : MainFrmControls) {
            if (text == QLatin1StringView(name.data(), qsizetype(name.size())))
                return ControlName(name);
        }
        return std::nullopt;
    }
    [[nodiscard]] QString Text() const {
        return QString::fromLatin1(m_name.data(), qsizetype(m_name.size()));
    }
    friend constexpr bool operator==(ControlName, ControlName) = default;

private:
    constexpr explicit ControlName(std::string_view name) : m_name(name) {}
    static constexpr bool IsControl(std::string_view name) {
        for (const std::string_view control : MainFrmControls) {
            if (control == name) return true;
        }
        return false;
    }
    std::string_view m_name;
};

/// What the main window's behaviour asks of its widgets.
class MainFrmView {
public:
    virtual ~MainFrmView() = default;
    virtual void SetCaption(ControlName control, const QString& text) = 0;
    virtual void SetEnabled(ControlName control, bool enabled) = 0;
    virtual void SetVisible(ControlName control, bool visible) = 0;
    /// A check box's value: 0 unchecked, 1 checked, 2 greyed.
    virtual void SetCheck(ControlName control, int value) = 0;
    virtual void SetText(ControlName control, const QString& text) = 0;
    /// The sound schemes and the selected one (-1 for none).
    virtual void SetSchemeList(const QStringList& names, int selected) = 0;
    /// The window's outer width, in twips (15 to a pixel at 96 dots per inch).
    virtual void SetWindowWidthTwips(int twips) = 0;
    virtual void SetTrayIcon(bool present) = 0;
    /// The conversation list's entries changed.
    virtual void ListChanged(const controls::CoolListChange& change) = 0;
    /// The shown window comes to the front and takes the focus.
    virtual void BringToFront() {}
};

}  // namespace parlovox::ui
