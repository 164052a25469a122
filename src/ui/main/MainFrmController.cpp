#include "ui/main/MainFrmController.h"

#include "app/Failure.h"
#include "app/Options.h"
#include "app/ProgramFiles.h"
#include "app/TextHelpers.h"
#include "app/WebLinks.h"
#include "extraoptions/ExtrasController.h"
#include "monitor/MSNControl.h"
#include "platform/PlatformError.h"

namespace parlovox::ui {

using app::IgnoreFailure;

namespace {

// Widths in twips: the conversation frame, the option frames, and the margins around them.
constexpr int kMainFrameWidth = MainFrameWidthTwips;
constexpr int kOptionFrameWidth = OptionFrameWidthTwips;
constexpr int kFrameGap = 135;
constexpr int kBorder = 270;

constexpr ControlName kRestoreItem = "SystemMenuRestoreWindow";
constexpr ControlName kStopItem = "SystemMenuStopReadingConver";
constexpr std::array<ControlName, 4> kFrames{"ParlovoxFrame", "CharFrame", "ReadTextFrame",
                                             "EmotReadingFrame"};

controls::CoolListSettings ConversationsListSettings() {
    controls::CoolListSettings settings;
    settings.ItemHeight = 35;
    settings.IconPosX = 4;
    settings.IconPosY = 4;
    settings.CaptionPosX = 40;
    settings.CaptionPosY = 4;
    settings.TextPosX = 40;
    settings.TextPosY = 20;
    settings.NoItemCaption = QStringLiteral(
        "You have no MSN chat windows loaded[ENTER] [ENTER] To get started, load a MSN instant "
        "message window and click the blue button on top");
    return settings;
}

}  // namespace

const QStringList MainFrmController::OptionChecks{
    QStringLiteral("UpdatesCheck"),          QStringLiteral("AutoMinimizeCheck"),
    QStringLiteral("HideIdleCheck"),         QStringLiteral("AutoHideBalloonCheck"),
    QStringLiteral("PlayReadEmoticonCheck"), QStringLiteral("AutoAttachCheck"),
    QStringLiteral("AutoCorrectTextCheck"),  QStringLiteral("IgnoreCharsCheck")};

MainFrmController::MainFrmController(Dependencies dependencies)
    : m_deps(std::move(dependencies)),
      m_conversationsList(ConversationsListSettings(), this),
      m_windowResizeTimer(m_deps.Clock.CreateTimer(QStringLiteral("WindowResizeTimer"), 1000,
                                                   [this] { WindowResizeTimer_Timer(); })) {
    // The design-time state of the window's controls.
    m_captions = {{QStringLiteral("StartConvButt"), QStringLiteral("&Start Reading Conversation")},
                  {QStringLiteral("ReadOptnsButt"), QStringLiteral("Show &Options ->")},
                  {kRestoreItem.Text(), QStringLiteral("&Minimize Parlovox")},
                  {kStopItem.Text(), QStringLiteral("&Stop Reading Conversation")},
                  {QStringLiteral("SystemMenuExitParlovox"), QStringLiteral("E&xit Parlovox")}};
    m_enabled = {{QStringLiteral("StartConvButt"), false}, {kStopItem.Text(), false}};
    for (const ControlName frame : kFrames)
        m_enabled.insert(frame.Text(), false);
    for (const app::OptionSpec& spec : app::OptionTable) {
        if (!spec.CheckBox.empty())
            m_checks.insert(
                QLatin1StringView(spec.CheckBox.data(), qsizetype(spec.CheckBox.size())),
                app::DefaultFlag(spec));
    }
}

MainFrmController::~MainFrmController() = default;

void MainFrmController::SetCaption(ControlName control, const QString& text) {
    m_captions.insert(control.Text(), text);
    m_deps.View.SetCaption(control, text);
}

void MainFrmController::SetEnabled(ControlName control, bool enabled) {
    m_enabled.insert(control.Text(), enabled);
    m_deps.View.SetEnabled(control, enabled);
}

void MainFrmController::SetMainWindowVisible(bool visible) {
    m_deps.View.SetVisible("MainFrm", visible);
}

void MainFrmController::SetTrayItemEnabled(ControlName item, bool enabled) {
    SetEnabled(item, enabled);
}

void MainFrmController::OpenPage(const QString& path) {
    IgnoreFailure([&] { m_deps.Shell.Open(m_deps.Site.Url(path)); });
}

void MainFrmController::ShowFormOnce(const QString& name) {
    // Showing a window that is open already only brings it to the front.
    if (!m_deps.Forms.IsFormLoaded(name)) m_deps.Forms.ShowForm(name, false);
}

void MainFrmController::EnsureCreated() {
    if (m_created) return;
    m_created = true;
    Form_Load();
}

void MainFrmController::Form_Load() {
    m_created = true;
    app::ProcessState& state = m_deps.State;
    const bool firstPass = !state.StartupDone;
    // Each step ignores its own failure, after showing the signed-out panel.
    const auto step = [this](auto&& action) {
        if (!IgnoreFailure(action)) ShowSignOut(true);
    };

    if (firstPass) {
        step([&] { SetEnabled("SystemMenu", false); });  // pop-up only
        step([&] { SetCaption("MainFrm", QStringLiteral("Parlovox v") + app::ProgramVersion()); });
        step([&] { m_conversationsList.ChangeFontSize(9); });
    }
    if (state.AccountKey.isEmpty()) step([&] { ShowSignOut(true); });
    step([&] {
        if (m_monitor == nullptr) throw platform::PlatformError("no monitor");
        m_monitor->MSNAPI_OnMyStatusChange(0, m_monitor->Api().MyStatus());
    });
    for (const QString& control : OptionChecks) {
        step([&] {
            const auto field =
                std::get<qint16 app::OptionsRecord::*>(app::OptionOfCheckBox(control)->Field);
            if (!SetCheck(control, state.Options.*field)) {
                throw platform::PlatformError("a check box holds only 0, 1 or 2");
            }
        });
    }
    step([&] { IgnoreCharTxt_Change(state.Options.IgnoredChars); });
    step([&] {
        SetCaption("StartConvButt", QStringLiteral("&Start Reading Selected Conversation"));
    });
    step([&] { FillSoundSchemeList(); });

    const QString characterFolder = state.WindowsDirectory + QStringLiteral("msagent/chars/");
    if (!m_deps.FolderExists(characterFolder)) {
        m_deps.Shell.MsgBox(
            QStringLiteral("Character Directory not found!"),
            QStringLiteral("The character directory is not avaiable! Please reinstall Parlovox to "
                           "fix this problem!") +
                app::CrLf + QStringLiteral("Please restart your computer after the installation"),
            platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        m_deps.Shell.EndProgram();
    }

    if (firstPass) {
        step([&] {
            m_trayIcon = true;
            m_deps.View.SetTrayIcon(true);
        });
        state.StartupDone = true;
        if (state.Options.AutoMinimize != 0) {
            step([&] { SetCaption(kRestoreItem, QStringLiteral("&Restore Parlovox")); });
            step([&] { SetMainWindowVisible(false); });
            m_windowHidden = true;
        } else {
            step([&] { SetMainWindowVisible(true); });
        }
        if (state.Options.AutoUpdate != 0) {
            IgnoreFailure([&] {
                m_deps.Shell.Start(app::ProgramFile::Updater,
                                   m_deps.Site.Url(app::WebPath::Download), m_deps.ProgramFolder);
            });
        }
    } else if (state.Options.AutoMinimize != 0) {
        step([&] { SetMainWindowVisible(false); });
        m_windowHidden = true;
    } else {
        m_windowHidden = false;
        step([&] { SetMainWindowVisible(true); });
    }

    if (state.Options.ShowTipFrm != 0) step([&] { ShowFormOnce(QStringLiteral("TipFrm")); });
}

void MainFrmController::ShowSignOut(bool ShowFrame) {
    app::ProcessState& state = m_deps.State;
    m_optionsShown = true;
    state.AccountKey.clear();
    state.Options.ShowTipFrm = 0;
    state.Options.ShowEmotTipFrm = 0;
    state.Options.ShowMinimizeFrm = 0;
    IgnoreFailure([&] { m_conversationsList.ClearList(); });
    IgnoreFailure([&] { ReadOptnsButt_Click(); });
    m_signOutVisible = ShowFrame;
    IgnoreFailure([&] { m_deps.View.SetVisible("SignOutFrame", ShowFrame); });
}

void MainFrmController::SetStartConvButtEnabled(bool enabled) {
    m_startEnabled = enabled;
    SetEnabled("StartConvButt", enabled);
}

void MainFrmController::SetMainFrameCaption(const QString& caption) {
    m_mainFrameCaption = caption;
    m_deps.View.SetCaption("MainFrame", caption);
}

void MainFrmController::SetWindowResizeTimer(bool on) {
    m_windowResizeTimer->SetEnabled(on);
}

void MainFrmController::DeleteSystemTrayIcon() {
    m_trayIcon = false;
    m_deps.View.SetTrayIcon(false);
}

bool MainFrmController::IsFormLoaded(const QString& name) const {
    return m_deps.Forms.IsFormLoaded(name);
}

void MainFrmController::UnloadForm(const QString& name) {
    m_deps.Forms.UnloadForm(name);
}

void MainFrmController::StartConvButt_Click() {
    app::ProcessState& state = m_deps.State;
    SetCaption("StartConvButt", state.ReadingActive ? QStringLiteral("&Start Reading Conversation")
                                                    : QStringLiteral("&Stop Reading Conversation"));
    state.ReadingActive = !state.ReadingActive;
    if (state.ReadingActive) {
        m_conversationsList.SetEnabledIt(false);
        m_deps.View.SetEnabled("ConversationsList", false);
        StartReadingSelectedConversation();
    } else {
        m_conversationsList.SetEnabledIt(true);
        m_deps.View.SetEnabled("ConversationsList", true);
        if (m_monitor != nullptr) {
            m_monitor->RemoveMoniteredWindowContacts();
            m_monitor->EnableMoniterTimer(false);
        }
        state.ReadingWindowHandle = 0;
        SetWindowResizeTimer(false);
        state.ReadingWindowTop = 0;
        state.ReadingWindowLeft = 0;
        if (m_deps.Forms.IsFormLoaded(QStringLiteral("QuickMsgFRM"))) {
            m_deps.Forms.UnloadForm(QStringLiteral("QuickMsgFRM"));
        }
    }
    SetEnabled(kStopItem, state.ReadingActive);
}

void MainFrmController::SwitchReadingTo(const QString& entryKey) {
    const qint32 position = m_conversationsList.PositionOfKey(entryKey);
    if (position <= 0) return;
    // The list takes no choice while reading: the reading stops first, as the user stops it.
    if (m_deps.State.ReadingActive) StartConvButt_Click();
    m_conversationsList.SetSelected(qint16(position));
    StartConvButt_Click();
}

void MainFrmController::StartReadingSelectedConversation() {
    app::ProcessState& state = m_deps.State;
    if (!state.ReadingActive || m_monitor == nullptr) return;
    const QString key = m_conversationsList.GetSelectedKey();
    const qint64 handle = app::LeadingWholeNumber(key.mid(1));
    const auto window = m_monitor->GetWindowAt(qint32(handle));
    if (!window) {
        StartConvButt_Click();
        return;
    }
    try {
        const qint32 top = window->Top();
        const qint32 left = window->Left();
        state.ReadingWindowHandle = window->HWND();
        state.ReadingWindowTop = qint16(qBound<qint32>(-32768, top, 32767));
        state.ReadingWindowLeft = qint16(qBound<qint32>(-32768, left, 32767));
    } catch (const platform::PlatformError&) {
        // The window closed in between: there is nothing to read.
        StartConvButt_Click();
        return;
    }
    m_monitor->AddMoniteredWindowContacts();
    // A message box of the character loading lets events in: when they stopped the reading
    // (the window closed under the box), there is nothing left to start.
    if (!state.ReadingActive || state.ReadingWindowHandle != window->HWND()) return;
    SetWindowResizeTimer(state.Options.AutoAttachChar != 0);
    m_monitor->currentUser.clear();
    qsizetype historyLength = 0;
    IgnoreFailure([&] { historyLength = window->History().size(); });
    m_monitor->LastReadPosition = qint32(historyLength + 2);
    if (state.Options.ShowEmotTipFrm != 0) {
        IgnoreFailure([&] { ShowFormOnce(QStringLiteral("TipEmotFrm")); });
    }
    m_monitor->EnableMoniterTimer(true);
}

void MainFrmController::WindowResizeTimer_Timer() {
    const app::ProcessState& state = m_deps.State;
    if (!state.ReadingActive || m_monitor == nullptr) return;
    const auto window = m_monitor->GetWindowAt(state.ReadingWindowHandle);
    if (!window) {
        StartConvButt_Click();
        return;
    }
    IgnoreFailure([&] {
        if (window->Top() == state.ReadingWindowTop && window->Left() == state.ReadingWindowLeft)
            return;
        // The remembered place is kept, so once moved the characters follow on every tick.
        m_monitor->ReArrangeLoadedCharacterPositions();
    });
}

void MainFrmController::SignInButt_Click() {
    IgnoreFailure([&] {
        if (m_monitor == nullptr) throw platform::PlatformError("no monitor");
        m_monitor->Api().Signin();
    });
}

void MainFrmController::HelpButt_Click() {
    OpenPage(app::WebPath::SigninHelp);
}

void MainFrmController::ParlovoxMenuExit_Click() {
    if (m_deps.State.ReadingActive) {
        const int answer = m_deps.Shell.MsgBox(
            QStringLiteral("Closing Parlovox"),
            QStringLiteral("There is a conversation currently being monitered for reading. Close "
                           "Parlovox anyway?"),
            platform::MsgIcon::Critical, platform::MsgButtons::YesNo);
        if (answer != platform::MsgYes) return;
    }
    DeleteSystemTrayIcon();
    m_deps.Shell.EndProgram();
}

void MainFrmController::ParlovoxMenuMinimize_Click() {
    const app::ProcessState& state = m_deps.State;
    SetMainWindowVisible(false);
    m_windowHidden = true;
    if (!state.AccountKey.isEmpty() && state.Options.ShowMinimizeFrm != 0) {
        ShowFormOnce(QStringLiteral("MinimizeFrm"));
    }
    SetCaption(kRestoreItem, QStringLiteral("&Restore Parlovox"));
}

void MainFrmController::Form_QueryUnload() {
    ParlovoxMenuMinimize_Click();
}

void MainFrmController::ParlovoxMenuGetMoreChars_Click() {
    OpenPage(app::WebPath::Characters);
}
void MainFrmController::ParlovoxMenuGetMoreLangVoice_Click() {
    OpenPage(app::WebPath::Languages);
}
void MainFrmController::HelpMenuTips_Click() {
    OpenPage(app::WebPath::Tips);
}
void MainFrmController::HelpMenuHelp_Click() {
    OpenPage(app::WebPath::HelpIndex);
}
void MainFrmController::HelpMenuTellAFriend_Click() {
    OpenPage(app::WebPath::TellAFriend);
}

void MainFrmController::HelpMenuAbout_Click() {
    IgnoreFailure([&] { SetTrayItemEnabled(kRestoreItem, false); });
    IgnoreFailure([&] { m_deps.Forms.ShowForm(QStringLiteral("AboutFRM"), true); });
    IgnoreFailure([&] { SetTrayItemEnabled(kRestoreItem, true); });
}

void MainFrmController::SystemMenuRestoreWindow_Click() {
    if (!Enabled(kRestoreItem.Text())) return;
    if (m_windowHidden) {
        IgnoreFailure([&] { SetMainWindowVisible(true); });
        IgnoreFailure([&] { SetCaption(kRestoreItem, QStringLiteral("&Minimize Parlovox")); });
    } else {
        IgnoreFailure([&] { SetMainWindowVisible(false); });
        if (m_deps.State.Options.ShowMinimizeFrm != 0) {
            IgnoreFailure([&] { ShowFormOnce(QStringLiteral("MinimizeFrm")); });
        }
        IgnoreFailure([&] { SetCaption(kRestoreItem, QStringLiteral("&Restore Parlovox")); });
    }
    m_windowHidden = !m_windowHidden;
}

void MainFrmController::BringToFront() {
    if (!m_deps.State.StartupDone) return;  // it is not there yet
    if (m_windowHidden) SystemMenuRestoreWindow_Click();
    if (!m_windowHidden) IgnoreFailure([&] { m_deps.View.BringToFront(); });
}

void MainFrmController::SystemMenuStopReadingConver_Click() {
    if (m_deps.State.ReadingActive) StartConvButt_Click();
}

void MainFrmController::SystemMenuStopTalking_Click() {
    if (m_extras != nullptr) m_extras->StopTalking();
}

void MainFrmController::ParlovoxMenuMoreOptions_Click() {
    IgnoreFailure([&] { m_deps.Forms.ShowForm(QStringLiteral("MoreOptionsFrm"), false); });
}

void MainFrmController::SystemTrayPic_MouseMessage(int message) {
    constexpr int kLeftDoubleClick = 515;
    if (message == kLeftDoubleClick) SystemMenuRestoreWindow_Click();
    // The right button's pop-up menu is the view's to show.
}

void MainFrmController::SetFramesEnabled(bool enabled) {
    for (const ControlName frame : kFrames)
        SetEnabled(frame, enabled);
}

void MainFrmController::ReadOptnsButt_Click() {
    if (m_optionsShown) {
        m_deps.View.SetWindowWidthTwips(kMainFrameWidth + kBorder);
        SetCaption("ReadOptnsButt", QStringLiteral("Show &Options ->"));
        SetFramesEnabled(false);
    } else if (!m_signOutVisible) {
        m_deps.View.SetWindowWidthTwips(kOptionFrameWidth + kMainFrameWidth + kFrameGap + kBorder);
        SetCaption("ReadOptnsButt", QStringLiteral("<- Hide &Options"));
        SetFramesEnabled(true);
    }
    m_optionsShown = !m_optionsShown;
}

void MainFrmController::SaveOption(const char* name, const QString& text) {
    app::SetOption(m_deps.Reg, m_deps.State.AccountKey, m_deps.State.Options,
                   *app::OptionNamed(name), text);
}

bool MainFrmController::SetCheck(const QString& control, int value) {
    if (app::OptionOfCheckBox(control) == nullptr) return true;
    if (value < 0 || value > 2) return false;
    if (m_checks.value(control) == value) return true;  // no change, no handler
    m_checks.insert(control, value);
    m_deps.View.SetCheck(*ControlName::FromText(control), value);
    ApplyCheckHandler(control, value);
    return true;
}

void MainFrmController::ApplyCheckHandler(const QString& control, int value) {
    app::ProcessState& state = m_deps.State;
    const app::OptionSpec& spec = *app::OptionOfCheckBox(control);
    const bool checked = value == 1;
    const auto store = [&] {
        app::SetOption(m_deps.Reg, state.AccountKey, state.Options, spec, qint16(value),
                       app::CheckBoxText(spec, value));
    };
    // What else a check box does, in the order the panel does it.
    if (control == QLatin1String("AutoHideBalloonCheck")) {
        store();
        if (m_monitor != nullptr) m_monitor->AddAutoHideBalloonFeatureToAllLoadedChars(checked);
    } else if (control == QLatin1String("AutoAttachCheck")) {
        store();
        SetWindowResizeTimer(checked && state.ReadingActive);
    } else if (control == QLatin1String("IgnoreCharsCheck")) {
        SetEnabled("IgnoreCharTxt", checked);
        store();
    } else if (control == QLatin1String("PlayReadEmoticonCheck")) {
        store();
        SetEnabled("SoundSchemeList", checked);
    } else {
        store();
    }
}

void MainFrmController::IgnoreCharTxt_Change(const QString& text) {
    if (text == m_ignoreCharTxt) return;  // only a change of the text runs the handler
    m_ignoreCharTxt = text;
    m_deps.View.SetText("IgnoreCharTxt", text);
    SaveOption("IgnoredChars", text);
}

void MainFrmController::FillSoundSchemeList() {
    m_schemes.clear();
    m_selectedScheme = -1;
    QStringList names;
    IgnoreFailure([&] { names = m_deps.ListSoundSchemes(); });
    for (const QString& name : names) {
        if (name != QLatin1String(".") && name != QLatin1String("..")) m_schemes << name;
    }
    m_deps.View.SetSchemeList(m_schemes, -1);
    if (m_schemes.isEmpty()) return;
    const qsizetype found = m_schemes.indexOf(m_deps.State.Options.CurrentSoundScheme);
    SoundSchemeList_Click(found >= 0 ? int(found) : 0);
}

void MainFrmController::SoundSchemeList_Click(int index) {
    if (index < 0 || index >= m_schemes.size()) return;
    m_selectedScheme = index;
    m_deps.View.SetSchemeList(m_schemes, index);
    const QString& name = m_schemes.at(index);
    if (name == m_deps.State.Options.CurrentSoundScheme) return;
    SaveOption("CurrentSoundScheme", name);
}

void MainFrmController::CharMatchupButt_Click() {
    if (m_deps.State.ReadingActive) {
        m_deps.Shell.MsgBox(
            QStringLiteral("Can't Add/Edit Matchup While In Conversation!"),
            QStringLiteral("There is a conversation currently being monitered for reading!") +
                app::CrLf +
                QStringLiteral("You can't add/edit any matchups until you stop reading the "
                               "current conversation!"),
            platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return;
    }
    SetTrayItemEnabled(kRestoreItem, false);
    IgnoreFailure([&] { m_deps.Forms.ShowForm(QStringLiteral("MatchupFrm"), true); });
    SetTrayItemEnabled(kRestoreItem, true);
}

}  // namespace parlovox::ui
