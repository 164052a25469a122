#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>

namespace parlovox::platform {

/// Runs a call on the user-interface thread's event loop, from any thread (the speech engine's
/// worker, the sound output's thread) or from inside a call that must not deliver it at once.
/// Without an application there is no loop, and the call is dropped.
inline void PostToUi(std::function<void()> call) {
    QCoreApplication* const application = QCoreApplication::instance();
    if (!application) return;
    QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

}  // namespace parlovox::platform
