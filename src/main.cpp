// Parlovox: chooses the adapters, wires the program together and runs the start-up sequence.

#include "app/Loader.h"
#include "app/ProgramSettings.h"
#include "app/StandInSteps.h"
#include "platform/PlatformError.h"
#include "platform/instance/file/FileInstanceLock.h"
#include "platform/shell/qt/QtShell.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTextStream>

#include <variant>

namespace {

using namespace parlovox;

/// Until a messenger binding is wired in, the client reports that nobody is signed in.
class SignedOutMessenger final : public platform::Messenger {
public:
    void Signin() override {}
    qint32 MyStatus() const override { return platform::StatusOffline; }
    QString MySigninName() const override { return {}; }
    QString MyFriendlyName() const override { return {}; }
    qint32 UnreadEmailCount(qint32) const override { throw platform::PlatformError("signed out"); }
    std::shared_ptr<platform::MessengerContacts> MyContacts() const override {
        throw platform::PlatformError("signed out");
    }
    void SetEventSink(platform::MessengerEvents*) override {}
};

QString OptionText(const app::OptionsRecord& options, const app::OptionSpec& spec) {
    if (const auto* flag = std::get_if<qint16 app::OptionsRecord::*>(&spec.Field)) {
        return QString::number(options.*(*flag));
    }
    return options.*std::get<QString app::OptionsRecord::*>(spec.Field);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlovox"));
    QApplication::setApplicationVersion(QStringLiteral(QT_STRINGIFY(PARLOVOX_VERSION_MAJOR) "." QT_STRINGIFY(
        PARLOVOX_VERSION_MINOR) "." QT_STRINGIFY(PARLOVOX_VERSION_PATCH)));

    const QString programFolder = QApplication::applicationDirPath();
    const app::ProgramSettings settings =
        app::ProgramSettings::Load(programFolder, QProcessEnvironment::systemEnvironment());

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    platform::sqlite::SqliteStore store(settings.StorePath);
    platform::FileInstanceLock instanceLock(platform::FileInstanceLock::DefaultPath());
    platform::QtShell shell;
    SignedOutMessenger messenger;

    app::ProcessState state;
    app::RegFunctions reg(store);
    app::StandInSteps steps(state);
    app::Loader loader(state, reg, messenger, shell, instanceLock, steps,
                       {programFolder, arguments.join(QLatin1Char(' ')), settings.AgentDataRoot});
    loader.RunStartupSequence();

    QTextStream out(stdout);
    out << "Parlovox " << QApplication::applicationVersion() << " started\n"
        << "  settings store:   " << settings.StorePath << '\n'
        << "  agent data root:  " << state.WindowsDirectory << '\n'
        << "  sounds folder:    " << state.SoundsFolder << '\n'
        << "  pictures folder:  " << state.CharPicsFolder << '\n'
        << "  product web site: " << settings.Site.Url(QStringLiteral("/")) << '\n'
        << "  support address:  " << settings.SupportEmail << '\n'
        << "  account key:      "
        << (state.AccountKey.isEmpty() ? QStringLiteral("(nobody signed in)") : state.AccountKey)
        << '\n';
    for (const app::OptionSpec& spec : app::OptionTable) {
        out << "  " << QString::fromLatin1(spec.Name.data(), qsizetype(spec.Name.size())) << " = "
            << OptionText(state.Options, spec) << '\n';
    }
    return 0;
}
