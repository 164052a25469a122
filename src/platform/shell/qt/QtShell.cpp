#include "platform/shell/qt/QtShell.h"

#include "platform/PlatformError.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

namespace parlovox::platform {
namespace {

/// How often an open box is raised again.
constexpr int kKeepAboveMs = 200;

/// Raises a window and hands the request to the X server at once: Qt sends what it has queued
/// when it next reads the server's events, and a box that only waits gets none.
void RaiseNow(QWidget& window) {
    window.raise();
    auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->connection() != nullptr) xcb_flush(x11->connection());
}

/// Whether windows are stacked by an X11 window manager, which takes raise requests (elsewhere
/// the platform stacks windows itself, or has no stack).
bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

QWidget* QtShell::BoxOwner() const {
    QWidget* owner = m_owner ? m_owner() : nullptr;
    // A box is centred on its owner; an owner that is hidden or minimised has no place on
    // the screen (started with "/Min" it was never shown), so then the box belongs to no
    // window and is centred on the screen.
    if (owner != nullptr && (!owner->isVisible() || owner->isMinimized())) return nullptr;
    return owner;
}

void QtShell::WaitForTurn() {
    while (m_boxOpen) {
        QEventLoop wait;
        m_waiting.push_back(&wait);
        wait.exec();
        m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), &wait));
    }
}

void QtShell::BoxAnswered() {
    m_boxOpen = false;
    // Every waiting loop is asked to end; the innermost runs, so it shows its box first and the
    // others, once they run again, find a box open and wait on.
    for (QEventLoop* const wait : m_waiting)
        wait->quit();
}

int QtShell::MsgBox(const QString& title, const QString& text, MsgIcon icon, MsgButtons buttons) {
    WaitForTurn();
    QMessageBox box(
        icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::Information, title, text,
        buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        BoxOwner());
    box.setTextFormat(Qt::PlainText);  // texts may hold names that contacts chose
    // Characters, balloons and the program's own windows stand above other windows too, and
    // come up or are raised while the box waits (a running copy's, over the box of a copy that
    // was started again, as well): the box is raised again and again until it is answered.
    QTimer keepAbove;
    keepAbove.setInterval(kKeepAboveMs);
    QObject::connect(&keepAbove, &QTimer::timeout, &box, [&box] { RaiseNow(box); });
    // The box is done when it is answered, not when its event loop returns: a request that
    // waits inside that loop holds its return until the request's own box is answered.
    QObject::connect(&box, &QDialog::finished, &box, [this, &keepAbove] {
        keepAbove.stop();
        BoxAnswered();
    });
    m_boxOpen = true;
    if (OnX11()) keepAbove.start();
    const int answer = box.exec();
    if (m_boxOpen) BoxAnswered();  // ended without an answer (the program quit)
    switch (answer) {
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
