#include "ui/main/MainFrmWindow.h"

#include "ui/Icons.h"
#include "ui/Twips.h"
#include "ui/controls/CoolListBox.h"
#include "ui/main/MainFrmController.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QToolTip>

namespace parlovox::ui {
namespace {

// The layout, in twips.
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 120;
constexpr int kFrameWidth = MainFrameWidthTwips;
constexpr int kFrameHeight = 4815;
constexpr int kOptionsLeft = 4800;
constexpr int kOptionsWidth = OptionFrameWidthTwips;

void Bold(QWidget* widget) {
    QFont f = widget->font();
    f.setBold(true);
    widget->setFont(f);
}

void Background(QWidget* widget, const QColor& colour) {
    widget->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; "
                       "border-radius: 3px; padding: 2px; } "
                       "QPushButton:disabled { color: #808080; }")
            .arg(colour.name(), colour.darker(150).name()));
}

}  // namespace

MainFrmWindow::MainFrmWindow() {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowIcon(Icons::Program());
    // The layout is measured for a small dialog font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    // A fixed single border with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainFrmClient"));
    setCentralWidget(central);
    BuildMenus();
    BuildConversationPanel();
    BuildSignOutPanel();
    BuildOptionsPanel();
    SetWindowWidthTwips(m_widthTwips);
}

MainFrmWindow::~MainFrmWindow() = default;

int MainFrmWindow::Px(int twips) const {
    return Twips(this, twips);
}

QAction* MainFrmWindow::MenuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(Icons::MenuPicture(QString::fromLatin1(name)), caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setIconVisibleInMenu(true);
    m_controls.insert(QString::fromLatin1(name), action);
    return action;
}

void MainFrmWindow::BuildMenus() {
    QMenu* parlovox = menuBar()->addMenu(QStringLiteral("&Parlovox"));
    parlovox->setObjectName(QStringLiteral("ParlovoxMenu"));
    MenuItem(parlovox, "ParlovoxMenuMinimize", QStringLiteral("&Minimize to System Tray"));
    parlovox->addSeparator();
    MenuItem(parlovox, "ParlovoxMenuGetMoreChars", QStringLiteral("&Get More Characters"));
    MenuItem(parlovox, "ParlovoxMenuGetMoreLangVoice",
             QStringLiteral("Get More &Languages && Voices"));
    parlovox->addSeparator();
    MenuItem(parlovox, "ParlovoxMenuMoreOptions", QStringLiteral("More &Options..."));
    parlovox->addSeparator();
    MenuItem(parlovox, "ParlovoxMenuExit", QStringLiteral("E&xit Parlovox"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    MenuItem(help, "HelpMenuAbout", QStringLiteral("&About Parlovox..."));
    help->addSeparator();
    MenuItem(help, "HelpMenuTips", QStringLiteral("&Learn Tips and Tricks"));
    MenuItem(help, "HelpMenuHelp", QStringLiteral("Find Hel&p on Website"));
    help->addSeparator();
    MenuItem(help, "HelpMenuTellAFriend", QStringLiteral("&Tell a Friend About Parlovox"));

    // The tray menu is a pop-up only: it never shows in the menu bar.
    m_systemMenu = new QMenu(this);
    m_systemMenu->setObjectName(QStringLiteral("SystemMenu"));
    m_controls.insert(QStringLiteral("SystemMenu"), m_systemMenu);
    MenuItem(m_systemMenu, "SystemMenuRestoreWindow", QStringLiteral("&Minimize Parlovox"));
    m_systemMenu->addSeparator();
    MenuItem(m_systemMenu, "SystemMenuStopReadingConver",
             QStringLiteral("&Stop Reading Conversation"))
        ->setEnabled(false);
    MenuItem(m_systemMenu, "SystemMenuStopTalking", QStringLiteral("Stop &Talking"));
    MenuItem(m_systemMenu, "SystemMenuMoreOptions", QStringLiteral("More &Options..."));
    m_systemMenu->addSeparator();
    MenuItem(m_systemMenu, "SystemMenuExitParlovox", QStringLiteral("E&xit Parlovox"));
}

void MainFrmWindow::BuildConversationPanel() {
    m_mainFrame = new QGroupBox(QStringLiteral("Unknown - Offline"), centralWidget());
    m_mainFrame->setObjectName(QStringLiteral("MainFrame"));
    m_mainFrame->setGeometry(Px(kFrameLeft), Px(kFrameTop), Px(kFrameWidth), Px(kFrameHeight));
    m_controls.insert(QStringLiteral("MainFrame"), m_mainFrame);

    auto* start = new QPushButton(QStringLiteral("&Start Reading Conversation"), m_mainFrame);
    start->setObjectName(QStringLiteral("StartConvButt"));
    start->setToolTip(QStringLiteral("Start/Stop reading the selected conversation"));
    start->setGeometry(Px(120), Px(300), Px(kFrameWidth - 240), Px(495));
    start->setEnabled(false);
    Bold(start);
    Background(start, QColor(178, 212, 255));
    m_controls.insert(start->objectName(), start);

    auto* options = new QPushButton(QStringLiteral("Show &Options ->"), m_mainFrame);
    options->setObjectName(QStringLiteral("ReadOptnsButt"));
    options->setToolTip(QStringLiteral("Show/hide options"));
    options->setGeometry(Px(kFrameWidth - 120 - 1815), Px(kFrameHeight - 120 - 375), Px(1815),
                         Px(375));
    Bold(options);
    m_controls.insert(options->objectName(), options);
}

void MainFrmWindow::BuildSignOutPanel() {
    m_signOutFrame = new QFrame(centralWidget());
    m_signOutFrame->setObjectName(QStringLiteral("SignOutFrame"));
    m_signOutFrame->setGeometry(m_mainFrame->geometry());
    static_cast<QFrame*>(m_signOutFrame)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_signOutFrame->setAutoFillBackground(true);
    m_controls.insert(QStringLiteral("SignOutFrame"), m_signOutFrame);

    auto* label =
        new QLabel(QStringLiteral("You are not currently signed in to your MSN/Windows Messenger. "
                                  "Please sign in first"),
                   m_signOutFrame);
    label->setObjectName(QStringLiteral("SignOutLbl"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    Bold(label);
    label->setGeometry(Px(240), Px(1200), Px(kFrameWidth - 480), Px(1100));

    auto* signIn = new QPushButton(QStringLiteral("&Sign in"), m_signOutFrame);
    signIn->setObjectName(QStringLiteral("SignInButt"));
    signIn->setToolTip(QStringLiteral("Sign in Messenger"));
    signIn->setDefault(true);
    Bold(signIn);
    signIn->setGeometry(Px(1200), Px(2600), Px(kFrameWidth - 2400), Px(420));
    m_controls.insert(signIn->objectName(), signIn);

    auto* help = new QPushButton(QStringLiteral("Help"), m_signOutFrame);
    help->setObjectName(QStringLiteral("HelpButt"));
    help->setToolTip(QStringLiteral("Get online help"));
    help->setGeometry(Px(1800), Px(3200), Px(kFrameWidth - 3600), Px(375));
    m_controls.insert(help->objectName(), help);

    m_signOutFrame->raise();  // in front of the conversation panel
    m_signOutFrame->hide();
}

QCheckBox* MainFrmWindow::Check(QGroupBox* frame, const char* name, const QString& caption,
                                const QString& tip, int row) {
    auto* box = new QCheckBox(caption, frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(tip);
    box->setGeometry(Px(90), Px(240 + row * 300), Px(kOptionsWidth - 120), Px(285));
    m_controls.insert(box->objectName(), box);
    return box;
}

void MainFrmWindow::BuildOptionsPanel() {
    const auto frame = [this](const char* name, const QString& caption, int top, int height) {
        auto* box = new QGroupBox(caption, centralWidget());
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(Px(kOptionsLeft), Px(top), Px(kOptionsWidth), Px(height));
        box->setEnabled(false);
        m_controls.insert(box->objectName(), box);
        return box;
    };
    QGroupBox* parlovox = frame("ParlovoxFrame", QStringLiteral("&Parlovox Options"), 120, 975);
    Check(parlovox, "UpdatesCheck", QStringLiteral("A&uto Check for Updates"),
          QStringLiteral("Automatically check for updates on start up"), 0)
        ->setChecked(true);
    Check(parlovox, "AutoMinimizeCheck", QStringLiteral("&Minimize to System Tray on Startup"),
          QStringLiteral("Automatically minimize Parlovox to the system tray on startup"), 1);

    QGroupBox* chars = frame("CharFrame", QStringLiteral("Characte&r Options"), 1080, 1695);
    Check(chars, "HideIdleCheck", QStringLiteral("Auto &Hide when Idle For a Short Time"),
          QStringLiteral("Hide idel characters for a long time"), 0);
    Check(chars, "AutoHideBalloonCheck", QStringLiteral("&Auto Hide Balloon After Reading"),
          QStringLiteral("Automatically hide the characters' balloon after reading"), 1)
        ->setChecked(true);
    Check(chars, "AutoAttachCheck", QStringLiteral("Auto Attach to Con&versation Window"),
          QStringLiteral("Automatically attaches all characters to the sides of the chat window"),
          2)
        ->setChecked(true);
    auto* matchup = new QPushButton(QStringLiteral("Chara&cter Matchup..."), chars);
    matchup->setObjectName(QStringLiteral("CharMatchupButt"));
    matchup->setToolTip(QStringLiteral("Open Matchup window to matchup characters with users"));
    matchup->setGeometry(Px(1200), Px(1170), Px(2055), Px(390));
    m_controls.insert(matchup->objectName(), matchup);

    QGroupBox* text = frame("ReadTextFrame", QStringLiteral("&Text Reading Options"), 2760, 1215);
    Check(text, "AutoCorrectTextCheck", QStringLiteral("Auto Correct &Long Text (Recommended)"),
          QStringLiteral("Automatically have long text corrected - recommended"), 0)
        ->setChecked(true);
    Check(text, "IgnoreCharsCheck", QStringLiteral("Ignore Reading The &Following Characters:"),
          QStringLiteral("Ignore the characters below"), 1)
        ->setChecked(true);
    auto* ignore = new QLineEdit(QStringLiteral("^#$/\\()"), text);
    ignore->setObjectName(QStringLiteral("IgnoreCharTxt"));
    ignore->setToolTip(QStringLiteral("Characters to ignore"));
    ignore->setGeometry(Px(360), Px(840), Px(kOptionsWidth - 600), Px(285));
    m_controls.insert(ignore->objectName(), ignore);

    QGroupBox* emot = frame("EmotReadingFrame", QStringLiteral("Emoticon Read&ing"), 3960, 975);
    Check(emot, "PlayReadEmoticonCheck",
          QStringLiteral("Enable Emotico&n Reading/Playing (Recommended)"),
          QStringLiteral("Enable reading of emoticons when used in conversation - recommended"), 0)
        ->setChecked(true);
    auto* schemeLabel = new QLabel(QStringLiteral("Sound Scheme:"), emot);
    schemeLabel->setObjectName(QStringLiteral("SoundSchemeLbl"));
    // A little wider than designed: the caption needs it at this font.
    schemeLabel->setGeometry(Px(360), Px(585), Px(1305), Px(285));
    auto* schemes = new QComboBox(emot);
    schemes->setObjectName(QStringLiteral("SoundSchemeList"));
    schemes->setToolTip(QStringLiteral("Select a sound scheme to use for reading emoticons"));
    schemes->setEditable(false);
    schemes->setGeometry(Px(1680), Px(540), Px(kOptionsWidth - 1920), Px(330));
    schemes->installEventFilter(this);
    m_controls.insert(schemes->objectName(), schemes);
}

void MainFrmWindow::Attach(MainFrmController& controller) {
    m_controller = &controller;
    m_list = new controls::CoolListBox(controller.ConversationsList(), Icons::ByName, m_mainFrame);
    m_list->setObjectName(QStringLiteral("ConversationsList"));
    m_list->setGeometry(Px(120), Px(870), Px(kFrameWidth - 240), Px(kFrameHeight - 870 - 600));
    m_controls.insert(m_list->objectName(), m_list);
    m_signOutFrame->raise();
    Wire();
}

void MainFrmWindow::Wire() {
    MainFrmController& c = *m_controller;
    const auto button = [this](const char* name, auto handler) {
        connect(qobject_cast<QPushButton*>(m_controls.value(QString::fromLatin1(name))),
                &QPushButton::clicked, this, handler);
    };
    button("StartConvButt", [&c] { c.StartConvButt_Click(); });
    button("ReadOptnsButt", [&c] { c.ReadOptnsButt_Click(); });
    button("SignInButt", [&c] { c.SignInButt_Click(); });
    button("HelpButt", [&c] { c.HelpButt_Click(); });
    button("CharMatchupButt", [&c] { c.CharMatchupButt_Click(); });

    const auto item = [this](const char* name, auto handler) {
        connect(qobject_cast<QAction*>(m_controls.value(QString::fromLatin1(name))),
                &QAction::triggered, this, handler);
    };
    item("ParlovoxMenuMinimize", [&c] { c.ParlovoxMenuMinimize_Click(); });
    item("ParlovoxMenuGetMoreChars", [&c] { c.ParlovoxMenuGetMoreChars_Click(); });
    item("ParlovoxMenuGetMoreLangVoice", [&c] { c.ParlovoxMenuGetMoreLangVoice_Click(); });
    item("ParlovoxMenuExit", [&c] { c.ParlovoxMenuExit_Click(); });
    item("HelpMenuAbout", [&c] { c.HelpMenuAbout_Click(); });
    item("HelpMenuTips", [&c] { c.HelpMenuTips_Click(); });
    item("HelpMenuHelp", [&c] { c.HelpMenuHelp_Click(); });
    item("HelpMenuTellAFriend", [&c] { c.HelpMenuTellAFriend_Click(); });
    item("SystemMenuRestoreWindow", [&c] { c.SystemMenuRestoreWindow_Click(); });
    item("SystemMenuStopReadingConver", [&c] { c.SystemMenuStopReadingConver_Click(); });
    item("SystemMenuExitParlovox", [&c] { c.SystemMenuExitParlovox_Click(); });
    item("ParlovoxMenuMoreOptions", [&c] { c.ParlovoxMenuMoreOptions_Click(); });
    item("SystemMenuStopTalking", [&c] { c.SystemMenuStopTalking_Click(); });
    item("SystemMenuMoreOptions", [&c] { c.SystemMenuMoreOptions_Click(); });

    // Only the user's clicks and edits reach the handlers; the controller's own settings of
    // the controls come back through the view with signals blocked.
    for (const QString& name : MainFrmController::OptionChecks) {
        auto* box = qobject_cast<QCheckBox*>(m_controls.value(name));
        connect(box, &QCheckBox::clicked, this,
                [&c, name, box] { c.SetCheck(name, box->checkState() == Qt::Checked ? 1 : 0); });
    }
    connect(qobject_cast<QLineEdit*>(m_controls.value(QStringLiteral("IgnoreCharTxt"))),
            &QLineEdit::textEdited, this,
            [&c](const QString& text) { c.IgnoreCharTxt_Change(text); });
    connect(qobject_cast<QComboBox*>(m_controls.value(QStringLiteral("SoundSchemeList"))),
            &QComboBox::activated, this, [&c](int index) { c.SoundSchemeList_Click(index); });
}

bool MainFrmWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && m_controller != nullptr &&
        watched == m_controls.value(QStringLiteral("SoundSchemeList"))) {
        m_controller->SoundSchemeList_GotFocus();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrmWindow::closeEvent(QCloseEvent* event) {
    // Closing never ends the program: the window goes to the tray instead.
    event->ignore();
    if (m_controller != nullptr) m_controller->Form_QueryUnload();
}

void MainFrmWindow::SetCaption(ControlName control, const QString& text) {
    if (control == "MainFrm") {
        setWindowTitle(text);
        return;
    }
    QObject* target = m_controls.value(control.Text());
    if (auto* box = qobject_cast<QGroupBox*>(target)) box->setTitle(text);  // plain text
    if (auto* button = qobject_cast<QPushButton*>(target)) button->setText(text);
    if (auto* action = qobject_cast<QAction*>(target)) action->setText(text);
}

void MainFrmWindow::SetEnabled(ControlName control, bool enabled) {
    // The tray menu is never in the menu bar, so there is no bar entry to disable; the menu
    // itself stays enabled, or the tray could not open it.
    if (control == "SystemMenu") return;
    QObject* target = m_controls.value(control.Text());
    if (auto* widget = qobject_cast<QWidget*>(target)) widget->setEnabled(enabled);
    if (auto* action = qobject_cast<QAction*>(target)) action->setEnabled(enabled);
}

void MainFrmWindow::SetVisible(ControlName control, bool visible) {
    if (control == "MainFrm") {
        if (visible) {
            if (!m_placed && screen() != nullptr) {
                // Centred on the screen when first shown.
                m_placed = true;
                move(screen()->availableGeometry().center() - QPoint(width() / 2, height() / 2));
            }
            // A window already on screen stays where it is in the stacking order, so that a
            // tip shown over it is not covered again.
            const bool appearing = !isVisible() || isMinimized();
            showNormal();
            if (appearing) {
                raise();
                activateWindow();
            }
        } else if (HidesToTray()) {
            hide();
        } else {
            // Without a notification area a hidden window could never come back.
            showMinimized();
        }
        return;
    }
    if (auto* widget = qobject_cast<QWidget*>(m_controls.value(control.Text())))
        widget->setVisible(visible);
}

void MainFrmWindow::BringToFront() {
    showNormal();
    raise();
    activateWindow();
}

void MainFrmWindow::SetCheck(ControlName control, int value) {
    if (auto* box = qobject_cast<QCheckBox*>(m_controls.value(control.Text()))) {
        const QSignalBlocker block(box);
        box->setTristate(value == 2);
        box->setCheckState(value == 2   ? Qt::PartiallyChecked
                           : value == 1 ? Qt::Checked
                                        : Qt::Unchecked);
    }
}

void MainFrmWindow::SetText(ControlName control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(m_controls.value(control.Text()))) {
        const QSignalBlocker block(edit);
        if (edit->text() != text) edit->setText(text);
    }
}

void MainFrmWindow::SetSchemeList(const QStringList& names, int selected) {
    auto* list = qobject_cast<QComboBox*>(m_controls.value(QStringLiteral("SoundSchemeList")));
    const QSignalBlocker block(list);
    if (list->count() != names.size() || [&] {
            for (int i = 0; i < list->count(); ++i) {
                if (list->itemText(i) != names.at(i)) return true;
            }
            return false;
        }()) {
        list->clear();
        list->addItems(names);
    }
    list->setCurrentIndex(selected);
}

void MainFrmWindow::SetWindowWidthTwips(int twips) {
    m_widthTwips = twips;
    SetHeight();
}

void MainFrmWindow::SetHeight() {
    const int clientHeight = Px(kFrameTop + kFrameHeight + 120);
    const int height = clientHeight + (menuBar() != nullptr ? menuBar()->sizeHint().height() : 0);
    // The width in twips covers the window's borders as well; take the client part.
    setFixedSize(Px(m_widthTwips - 120), height);
}

bool MainFrmWindow::HidesToTray() const {
    return m_tray != nullptr && QSystemTrayIcon::isSystemTrayAvailable();
}

void MainFrmWindow::SetTrayIcon(bool present) {
    if (present && m_tray == nullptr) {
        m_tray = new QSystemTrayIcon(Icons::Program(), this);
        m_tray->setToolTip(QStringLiteral("Double click here to restore Parlovox's window"));
        m_tray->setContextMenu(m_systemMenu);
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::DoubleClick && m_controller != nullptr) {
                        m_controller->SystemTrayPic_MouseMessage(515);
                    }
                });
        m_tray->show();
    } else if (!present && m_tray != nullptr) {
        m_tray->hide();  // gone from the notification area at once
        std::exchange(m_tray, nullptr)->deleteLater();
    }
}

}  // namespace parlovox::ui
