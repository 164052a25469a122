#include "platform/shell/qt/QtShell.h"

#include "platform/PlatformError.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace parlovox::platform {

QWidget* QtShell::BoxOwner() const {
    QWidget* owner = m_owner ? m_owner() : nullptr;
    // A box is centred on its owner; an owner that is hidden or minimised has no place on
    // the screen (started with "/Min" it was never shown), so then the box belongs to no
    // window and is centred on the screen.
    if (owner != nullptr && (!owner->isVisible() || owner->isMinimized())) return nullptr;
    return owner;
}

int QtShell::MsgBox(const QString& title, const QString& text, MsgIcon icon, MsgButtons buttons) {
    QMessageBox box(
        icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::Information, title, text,
        buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        BoxOwner());
    box.setTextFormat(Qt::PlainText);  // texts may hold names that contacts chose
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgYes;
        case QMessageBox::No:
            return MsgNo;
        default:
            return MsgOk;
    }
}

void QtShell::Open(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only web pages and mail links: nothing that would run a local file.
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https") &&
                           scheme != QStringLiteral("mailto"))) {
        throw PlatformError("refused to open an address that is not a web page or mail link");
    }
    if (!QDesktopServices::openUrl(url)) throw PlatformError("no program opened the address");
}

void QtShell::Start(const QString& program, const QString& params, const QString& workingFolder) {
    // The parameter text is handed over as one argument, never through a command shell.
    const QString path = QDir(workingFolder).absoluteFilePath(program);
    const QStringList arguments = params.isEmpty() ? QStringList() : QStringList{params};
    if (!QProcess::startDetached(path, arguments, workingFolder)) {
        throw PlatformError("the program could not be started");
    }
}

void QtShell::DoEndProgram() {
    // At once: every setting is already stored when its write returned.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace parlovox::platform
