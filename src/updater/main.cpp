// The update checker: asks the product web site for the published version of Parlovox and
// offers the download page when it differs from this program's own.

#include "http/SiteSetting.h"
#include "updater/MainFrm.h"
#include "updater/UpdaterController.h"
#include "updater/Version.h"

#include <QApplication>
#include <QProcessEnvironment>

int main(int argc, char* argv[]) {
    using namespace parlovox::updater;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlovox Updater"));
    QApplication::setApplicationVersion(OwnVersion());
    // Message boxes come and go while the window is hidden; the controller decides the end.
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const parlovox::http::SiteAddress site = parlovox::http::LoadSite(
        QApplication::applicationDirPath(), QProcessEnvironment::systemEnvironment());

    MainFrm mainFrm;
    UpdaterController controller(mainFrm, {arguments.join(QLatin1Char(' ')), site, OwnVersion()});
    QObject::connect(&mainFrm, &MainFrm::DnldButtClicked, &controller,
                     &UpdaterController::DnldButtClick);
    QObject::connect(&mainFrm, &MainFrm::CloseButtClicked, &controller,
                     &UpdaterController::CloseButtClick);
    controller.Load();
    return QApplication::exec();
}
