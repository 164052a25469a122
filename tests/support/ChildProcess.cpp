#include "support/ChildProcess.h"

#include <csignal>

namespace parlovox::test {

bool StartReadyChild(QProcess& child, const QStringList& arguments) {
    child.start(QStringLiteral(PARLOVOX_TEST_CHILD), arguments);
    if (!child.waitForStarted(10000)) return false;
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(10000)) return false;
    }
    return child.readLine().trimmed() == "ready";
}

void KillChild(QProcess& child) {
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(10000);
}

}  // namespace parlovox::test
