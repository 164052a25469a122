#pragma once

#include "ui/GuardedDialog.h"
#include "ui/main/ShowFlags.h"

#include <functional>

class QCheckBox;

namespace parlovox::ui {

/// A window that ends with "never show this again" and an OK button that stores the choice.
class NeverShowDialog : public GuardedDialog {
public:
    using GuardedDialog::GuardedDialog;

protected:
    /// Adds the check box and OK row below the content; OK passes the box's state to confirm
    /// and closes the window.
    void AddNeverShowRow(const QString& caption, const QString& tip,
                         std::function<void(bool neverShowAgain)> confirm);
};

/// TipFrm and TipEmotFrm: a tip with a link and "never show this tip again". Closes only
/// through its OK button.
class TipForm final : public NeverShowDialog {
public:
    struct Content {
        ShowFlag Flag;
        QString Caption;
        QString Welcome;
        QString Info;
        QString Link;
    };
    /// confirm stores the choice; openLink opens the tip's page.
    TipForm(const Content& content, std::function<void(bool neverShowAgain)> confirm,
            std::function<void()> openLink, QWidget* owner);

    static Content GettingStarted();
    static Content Emoticons();
};

/// MinimizeFrm: tells where the window went (the tray, or the task bar where there is no
/// notification area); closes only through its OK button.
class MinimizeForm final : public NeverShowDialog {
public:
    MinimizeForm(std::function<void(bool neverShowAgain)> confirm, bool toTray, QWidget* owner);
};

/// AboutFRM: name, version, support address and home page; a click on its background closes it.
class AboutForm final : public QDialog {
public:
    AboutForm(const QString& version, const QString& supportEmail, const QString& homePage,
              std::function<void(const QString& address)> open, QWidget* owner);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace parlovox::ui
