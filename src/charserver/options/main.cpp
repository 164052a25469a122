// The agent's own settings window as a program of its own: it stays open after the program
// that opened it has ended, and writes its values to the settings store, where a running
// program takes them in.

#include "app/ProgramSettings.h"
#include "charserver/audio/qt/ProgramOutput.h"
#include "charserver/options/AgentOptionsDialog.h"
#include "charserver/stacking/WindowLayers.h"
#include "platform/session/DesktopSession.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QProcessEnvironment>

int main(int argc, char* argv[]) {
    using namespace parlovox;
    // As Parlovox itself: on X11 (through XWayland in a Wayland session).
    if (const QByteArray platformName =
            platform::QtPlatformFor(QProcessEnvironment::systemEnvironment());
        !platformName.isEmpty())
        qputenv("QT_QPA_PLATFORM", platformName);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlovox Character Options"));
    // Its window is one of Parlovox's own: never under a character.
    application.installEventFilter(new platform::desktop::ProgramWindowsAbove(&application));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The settings of Parlovox's characters."));
    parser.addHelpOption();
    const QCommandLineOption page(QStringLiteral("page"), QStringLiteral("The page to show."),
                                  QStringLiteral("name"), QStringLiteral("Output"));
    parser.addOption(page);
    parser.process(application);

    const app::ProgramSettings settings = app::ProgramSettings::Load(
        QApplication::applicationDirPath(), QProcessEnvironment::systemEnvironment());
    platform::sqlite::SqliteStore store(settings.StorePath);
    QList<platform::OutputDeviceChoice> devices;
    for (const audio::OutputDevice& device : audio::ListOutputDevices()) {
        devices.append({QString::fromUtf8(device.Id), device.Description});
    }
    platform::AgentOptionsDialog dialog(store, devices);
    dialog.ShowPage(parser.value(page));
    dialog.show();
    return QApplication::exec() == 0 && dialog.result() >= 0 ? 0 : 1;
}
