#pragma once

#include <QProcess>
#include <QStringList>

namespace parlovox::test {

/// Runs the test helper program and waits until it reports "ready" (it has done its work).
/// Returns false when it failed or ended first.
bool StartReadyChild(QProcess& child, const QStringList& arguments);

/// Kills the child with SIGKILL and reaps it.
void KillChild(QProcess& child);

}  // namespace parlovox::test
