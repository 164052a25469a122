// The agent's own settings window as a program of its own: it stays open after the program
// that opened it has ended, and writes its values to the settings store, where a running
// program takes them in. Its "Test" sample is said by the characters' own speech engines,
// through a mixer and sound output of its own.

#include "app/ProgramSettings.h"
#include "charserver/DesktopAgent.h"
#include "charserver/audio/Mixer.h"
#include "charserver/audio/qt/OutputKeeper.h"
#include "charserver/audio/qt/ProgramOutput.h"
#include "charserver/options/AgentOptionsDialog.h"
#include "charserver/stacking/WindowLayers.h"
#include "charserver/voice/LineSampleSpeaker.h"
#include "platform/session/DesktopSession.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/qt/QtClock.h"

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

    // Made before the window and gone after it; the speech stops before the output and the mixer.
    platform::QtClock clock;
    audio::Mixer mixer{platform::desktop::DesktopAgent::MixFormat};
    audio::OutputKeeper output(mixer, clock);
    const std::unique_ptr<platform::LineSpeaker> speaker =
        platform::desktop::DesktopAgent::ProgramSpeaker();
    platform::LineSampleSpeaker sample(
        {*speaker, mixer, [&output](const QString& device) { output.Open(device.toUtf8()); }});

    platform::AgentOptionsDialog dialog(store, devices, sample);
    dialog.ShowPage(parser.value(page));
    dialog.show();
    return QApplication::exec() == 0 && dialog.result() >= 0 ? 0 : 1;
}
