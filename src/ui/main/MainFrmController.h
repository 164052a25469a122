#pragma once

#include "app/FormHost.h"
#include "app/MainWindow.h"
#include "app/ProcessState.h"
#include "app/ProgramSettings.h"
#include "app/RegFunctions.h"
#include "platform/shell/Shell.h"
#include "platform/timer/Clock.h"
#include "ui/controls/CoolListModel.h"
#include "ui/main/MainFrmView.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

namespace parlovox::monitor {
class MSNControl;
}
namespace parlovox::extraoptions {
class ExtrasController;
}

namespace parlovox::ui {

/// The main window's behaviour and state: the load procedure, the signed-out panel, starting
/// and stopping reading, following the conversation window, the tray menu, the options panel
/// and the menus. Headless: its widgets sit behind MainFrmView, its secondary windows behind
/// FormHost.
class MainFrmController final : public app::MainWindow, private controls::CoolListListener {
public:
    struct Dependencies {
        app::ProcessState& State;
        app::RegFunctions& Reg;
        platform::Shell& Shell;
        platform::Clock& Clock;
        MainFrmView& View;
        app::FormHost& Forms;
        app::SiteAddress Site;
        QString ProgramFolder;
        /// The sound-scheme folders below SoundsFolder, in listing order.
        std::function<QStringList()> ListSoundSchemes;
        /// Whether the character folder exists.
        std::function<bool(const QString& folder)> FolderExists;
    };

    explicit MainFrmController(Dependencies dependencies);
    ~MainFrmController() override;
    MainFrmController(const MainFrmController&) = delete;
    MainFrmController& operator=(const MainFrmController&) = delete;

    /// The monitor on this window; set once while wiring.
    void SetMonitor(monitor::MSNControl* monitor) { m_monitor = monitor; }
    /// The extra features behind the "More Options" entries and "Stop Talking"; set once.
    void SetExtras(extraoptions::ExtrasController* extras) { m_extras = extras; }

    /// Creates the window on first use: its load procedure runs in full.
    void EnsureCreated();
    [[nodiscard]] bool Created() const { return m_created; }

    // app::MainWindow
    void Form_Load() override;
    void ShowSignOut(bool ShowFrame) override;
    void StartConvButt_Click() override;
    void SwitchReadingTo(const QString& entryKey) override;
    void SetStartConvButtEnabled(bool enabled) override;
    [[nodiscard]] QString MainFrameCaption() const override { return m_mainFrameCaption; }
    void SetMainFrameCaption(const QString& caption) override;
    controls::CoolListModel& ConversationsList() override { return m_conversationsList; }
    [[nodiscard]] QString ConvIcon() const override { return QStringLiteral("ConvIcon"); }
    void SetWindowResizeTimer(bool on) override;
    void DeleteSystemTrayIcon() override;
    [[nodiscard]] bool IsFormLoaded(const QString& name) const override;
    void UnloadForm(const QString& name) override;

    // Reading.
    void StartReadingSelectedConversation();
    void WindowResizeTimer_Timer();

    // Buttons and menus of the window.
    void SignInButt_Click();
    void HelpButt_Click();
    void ParlovoxMenuExit_Click();
    void ParlovoxMenuMinimize_Click();
    void ParlovoxMenuGetMoreChars_Click();
    void ParlovoxMenuGetMoreLangVoice_Click();
    void HelpMenuAbout_Click();
    void HelpMenuTips_Click();
    void HelpMenuHelp_Click();
    void HelpMenuTellAFriend_Click();
    /// Opens the "More Options" window (from the menu bar or the tray menu).
    void ParlovoxMenuMoreOptions_Click();
    /// A request to close the window: it goes to the tray instead.
    void Form_QueryUnload();

    // Tray.
    void SystemMenuRestoreWindow_Click();
    /// Another copy of the program was started: the window comes back from the tray (as the
    /// tray's Restore does) or, shown already, to the front.
    void BringToFront();
    void SystemMenuStopReadingConver_Click();
    void SystemMenuExitParlovox_Click() { ParlovoxMenuExit_Click(); }
    /// Every character stops talking now; the reading goes on.
    void SystemMenuStopTalking_Click();
    void SystemMenuMoreOptions_Click() { ParlovoxMenuMoreOptions_Click(); }
    /// The mouse on the tray icon, as the message number (515 double click, 516 right button).
    void SystemTrayPic_MouseMessage(int message);
    void SetTrayItemEnabled(ControlName item, bool enabled);

    // Options panel.
    void ReadOptnsButt_Click();
    /// A check box of the options panel takes a value (the user's click or the load procedure).
    /// Returns false for a value a check box cannot hold (only 0, 1 and 2).
    bool SetCheck(const QString& control, int value);
    [[nodiscard]] int Check(const QString& control) const { return m_checks.value(control); }
    void IgnoreCharTxt_Change(const QString& text);
    [[nodiscard]] const QString& IgnoreCharTxt() const { return m_ignoreCharTxt; }
    void SoundSchemeList_Click(int index);
    void SoundSchemeList_GotFocus() { FillSoundSchemeList(); }
    void FillSoundSchemeList();
    [[nodiscard]] const QStringList& SoundSchemes() const { return m_schemes; }
    [[nodiscard]] int SelectedScheme() const { return m_selectedScheme; }
    void CharMatchupButt_Click();

    [[nodiscard]] bool OptionsShown() const { return m_optionsShown; }
    [[nodiscard]] bool WindowHidden() const { return m_windowHidden; }
    [[nodiscard]] bool SignOutVisible() const { return m_signOutVisible; }
    [[nodiscard]] bool StartConvButtEnabled() const { return m_startEnabled; }
    [[nodiscard]] QString Caption(const QString& control) const {
        return m_captions.value(control);
    }
    [[nodiscard]] bool Enabled(const QString& control) const {
        return m_enabled.value(control, true);
    }
    [[nodiscard]] bool WindowResizeTimerOn() const { return m_windowResizeTimer->Enabled(); }

    /// The check boxes of the options panel in the order the load procedure sets them.
    static const QStringList OptionChecks;

private:
    void SetCaption(ControlName control, const QString& text);
    void SetEnabled(ControlName control, bool enabled);
    void SetMainWindowVisible(bool visible);
    void OpenPage(const QString& path);
    void ShowFormOnce(const QString& name);
    void ApplyCheckHandler(const QString& control, int value);
    void SaveOption(const char* name, const QString& text);
    void SetFramesEnabled(bool enabled);

    // controls::CoolListListener
    void ItemsChanged(const controls::CoolListChange& change) override {
        m_deps.View.ListChanged(change);
    }

    Dependencies m_deps;
    monitor::MSNControl* m_monitor = nullptr;
    extraoptions::ExtrasController* m_extras = nullptr;
    controls::CoolListModel m_conversationsList;
    std::unique_ptr<platform::Timer> m_windowResizeTimer;

    bool m_created = false;
    bool m_optionsShown = false;
    bool m_windowHidden = false;
    bool m_signOutVisible = false;
    bool m_startEnabled = false;
    bool m_trayIcon = false;
    QString m_mainFrameCaption = QStringLiteral("Unknown - Offline");
    QHash<QString, QString> m_captions;
    QHash<QString, bool> m_enabled;
    QHash<QString, int> m_checks;
    QString m_ignoreCharTxt = QStringLiteral("^#$/\\()");
    QStringList m_schemes;
    int m_selectedScheme = -1;
};

}  // namespace parlovox::ui
