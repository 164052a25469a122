// Parlovox: chooses the adapters, wires the program together and runs it.

#include "app/Folders.h"
#include "app/FormHandOffs.h"
#include "app/ProgramFiles.h"
#include "app/ProgramSettings.h"
#include "app/WebLinks.h"
#include "charserver/DesktopAgent.h"
#include "charserver/stacking/WindowLayers.h"
#include "demo/DemoConversation.h"
#include "demo/client/SimMessenger.h"
#include "demo/ui/DemoChatWindow.h"
#include "platform/instance/file/FileInstanceLock.h"
#include "platform/messenger/MessengerChoice.h"
#include "platform/messenger/purple/PurpleMessenger.h"
#include "platform/messenger/purple/dbus/DBusPurpleBus.h"
#include "platform/messenger/purple/x11/X11ClientWindows.h"
#include "platform/session/DesktopSession.h"
#include "platform/shell/qt/QtShell.h"
#include "platform/shortcut/x11/DesktopShortcuts.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/qt/QtClock.h"
#include "ui/Program.h"
#include "ui/main/MainFrmWindow.h"
#include "ui/main/QtFormHost.h"
#include "ui/main/ShowFlags.h"
#include "ui/main/SmallForms.h"
#include "ui/windows/ImgDownFrm.h"
#include "ui/windows/LangFRM.h"
#include "ui/windows/MatchupFrm.h"
#include "ui/windows/MoreOptionsFrm.h"
#include "ui/windows/QuickMsgFRM.h"

#include <QApplication>
#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QTimer>

#include <memory>

namespace {

using namespace parlovox;

void RegisterForms(ui::QtFormHost& forms, ui::Program& program,
                   const app::ProgramSettings& settings, platform::Shell& shell,
                   platform::Clock& clock, ui::MainFrmWindow& window) {
    // Closing a secondary window gives the main window the focus.
    const auto closer = [&forms, &window](const QString& name) {
        return [&forms, &window, name] {
            forms.UnloadForm(name);
            window.activateWindow();
        };
    };
    forms.Register(QStringLiteral("MatchupFrm"), [&, closer](QWidget* owner) -> QWidget* {
        return new ui::MatchupFrm(
            {program.Matchups(), program.State().CharPicsFolder, forms, clock, shell, settings.Site,
             [&program] { return program.Monitor().Api().MyContacts(); },
             [&program] { return app::ListCharacterFiles(program.Characters().CharacterFolder()); },
             app::FileExists, closer(QStringLiteral("MatchupFrm"))},
            owner);
    });
    forms.Register<app::PictureDownload>(
        QStringLiteral("ImgDownFrm"),
        [&](QWidget* owner, app::PictureDownload& download) -> QDialog* {
            return new ui::ImgDownFrm(
                {settings.Site, settings.SupportEmail, shell, clock, program.State().CharPicsFolder,
                 download.DownloadCharacterName},
                owner);
        });
    forms.Register(QStringLiteral("QuickMsgFRM"), [&, closer](QWidget* owner) -> QWidget* {
        return new ui::QuickMsgFRM(
            {program.State(), shell, settings.SupportEmail,
             [&program](qint32 hwnd) { return program.Monitor().GetWindowAt(hwnd); },
             closer(QStringLiteral("QuickMsgFRM"))},
            owner);
    });
    forms.Register<app::LanguageChoice>(
        QStringLiteral("LangFRM"),
        [&, closer](QWidget* owner, app::LanguageChoice& choice) -> QDialog* {
            return new ui::LangFRM(
                {choice, shell, settings.Site, closer(QStringLiteral("LangFRM"))}, owner);
        });
    forms.Register(QStringLiteral("MoreOptionsFrm"), [&program](QWidget* owner) -> QWidget* {
        return new ui::MoreOptionsFrm(program.Extras(), program.State(), owner);
    });
    const auto open = [&shell](const QString& address) {
        try {
            shell.Open(address);
        } catch (const platform::PlatformError&) {
            // Nothing to tell: no browser or mail program could be started.
        }
    };
    const auto tip = [&program, &settings, open](ui::TipForm::Content content,
                                                 const QString& page) {
        return [&program, &settings, open, content, page](QWidget* owner) -> QWidget* {
            return new ui::TipForm(
                content,
                [&program, flag = content.Flag](bool never) {
                    ui::ConfirmShowFlag(program.Reg(), program.State(), flag, never);
                },
                [open, &settings, page] { open(settings.Site.Url(page)); }, owner);
        };
    };
    forms.Register(QStringLiteral("TipFrm"),
                   tip(ui::TipForm::GettingStarted(), app::WebPath::LiveDemo));
    forms.Register(QStringLiteral("TipEmotFrm"),
                   tip(ui::TipForm::Emoticons(), app::WebPath::EmoticonHelp));
    forms.Register(QStringLiteral("MinimizeFrm"), [&program, &window](QWidget* owner) -> QWidget* {
        return new ui::MinimizeForm(
            [&program](bool never) {
                ui::ConfirmShowFlag(program.Reg(), program.State(), ui::ShowFlag::MinimizeFrm,
                                    never);
            },
            window.HidesToTray(), owner);
    });
    forms.Register(QStringLiteral("AboutFRM"), [&settings, open](QWidget* owner) -> QWidget* {
        return new ui::AboutForm(app::ProgramVersion(), settings.SupportEmail,
                                 settings.Site.Url(app::WebPath::Home), open, owner);
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    // Chosen before Qt starts: see QtPlatformFor.
    if (const QByteArray platformName =
            platform::QtPlatformFor(QProcessEnvironment::systemEnvironment());
        !platformName.isEmpty())
        qputenv("QT_QPA_PLATFORM", platformName);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlovox"));
    QApplication::setApplicationVersion(app::ProgramVersion());
    QApplication::setQuitOnLastWindowClosed(false);  // the program lives on in the tray
    // Parlovox's own windows, dialogs and message boxes are never under a character.
    application.installEventFilter(new platform::desktop::ProgramWindowsAbove(&application));

    const QString programFolder = QApplication::applicationDirPath();
    const app::ProgramSettings settings =
        app::ProgramSettings::Load(programFolder, QProcessEnvironment::systemEnvironment());
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    // The program's adapters are chosen here and nowhere else (the scenario runner chooses its
    // own in ScenarioRunner::Setup, the tests theirs in their fixtures): the desktop agent, and
    // Pidgin or the built-in demo client.
    ui::MainFrmWindow window;
    platform::QtShell shell([&window] { return &window; });
    ui::QtFormHost forms(&window);
    platform::sqlite::SqliteStore store(settings.StorePath);
    platform::FileInstanceLock instanceLock(platform::FileInstanceLock::DefaultPath());
    platform::QtClock clock;
    // The messenger client: Pidgin when it runs (or is asked for), else the built-in demo.
    const platform::MessengerChoice choice = platform::ChooseMessenger(
        arguments,
        platform::purple::DBusPurpleBus::ServiceIsRegistered(QDBusConnection::sessionBus()));
    qInfo("%s", qUtf8Printable(choice.Notice));
    platform::SimMessenger demoClient;
    std::unique_ptr<platform::purple::PurpleMessenger> pidginClient;
    if (choice.Kind == platform::MessengerKind::Pidgin) {
        // Pidgin's conversation windows are found on the X server by its process and their
        // titles.
        const QDBusConnection bus = QDBusConnection::sessionBus();
        auto windows = std::make_shared<platform::purple::X11ClientWindows>();
        const quint32 pid = platform::purple::DBusPurpleBus::ServicePid(bus);
        pidginClient = std::make_unique<platform::purple::PurpleMessenger>(
            std::make_shared<platform::purple::DBusPurpleBus>(bus), QString(),
            [windows, pid] { return windows->Look(pid); });
    } else {
        demo::DemoConversation::SignIn(demoClient);
    }
    platform::Messenger& messenger =
        pidginClient ? static_cast<platform::Messenger&>(*pidginClient) : demoClient;
    // The character server: the desktop's characters, speaking with Flite and espeak-ng.
    platform::desktop::DesktopAgent characters(
        {store, clock, platform::desktop::DesktopAgent::ProgramSpeaker(),
         platform::desktop::DesktopAgent::OptionsProgram(programFolder)});
    // Stop Talking and Mute work whichever window has the focus.
    const std::unique_ptr<platform::GlobalShortcuts> shortcuts = platform::MakeDesktopShortcuts();

    ui::Program program({store,
                         messenger,
                         characters.Characters(),
                         shell,
                         clock,
                         instanceLock,
                         window,
                         forms,
                         {programFolder, arguments.join(QLatin1Char(' ')), settings.AgentDataRoot},
                         settings.Site,
                         settings.SupportEmail,
                         {},
                         shortcuts.get()});
    window.Attach(program.MainFrm());
    // A copy of the program started while this one runs calls this one to the front.
    instanceLock.SetOnCalled([&program] { program.MainFrm().BringToFront(); });
    RegisterForms(forms, program, settings, shell, clock, window);

    // The demo client's conversations are chat windows of their own beside the main window.
    std::unique_ptr<demo::DemoConversation> conversation;
    if (!pidginClient) {
        conversation = std::make_unique<demo::DemoConversation>(
            demoClient, clock, [&conversation](demo::DemoChat& chat) -> std::unique_ptr<QObject> {
                auto view = std::make_unique<demo::DemoChatWindow>(
                    chat, [&conversation] { conversation->NewConversation(); });
                view->show();
                return view;
            });
    }
    // The start-up sequence reads the client's session: it waits (without blocking) for the
    // client's first answers, at most two seconds, after which the client counts as missing.
    constexpr int kClientAnswerMs = 2000;
    if (conversation) {
        // Whoever starts reading a demo conversation hears it from its beginning.
        conversation->FollowReading([&program] {
            const app::ProcessState& state = program.State();
            return state.ReadingActive ? state.ReadingWindowHandle : 0;
        });
    }
    QTimer::singleShot(0, &application, [&] {
        program.StartWhenMessengerReady(kClientAnswerMs, [&] {
            if (conversation) conversation->Start();
        });
    });
    return QApplication::exec();
}
