#pragma once

// The hostile libpurple client (HostilePurpleService) on a session bus of its own, as a test
// drives it: started, given commands, and heard when it has sent an attack.

#include "support/ChatDesktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>

namespace parlovox::test {

using namespace Qt::StringLiterals;

class HostileClient {
public:
    explicit HostileClient(Processes& processes) : processes_(processes) {}

    /// Starts a bus in the folder and the client on it: true once the client is ready. The
    /// environment gets the bus's address.
    bool Start(const QString& folder, QProcessEnvironment& environment) {
        address_ = u"unix:path="_s + folder + u"/bus"_s;
        processes_.Start(
            u"dbus-daemon"_s,
            {u"--session"_s, u"--address="_s + address_, u"--nofork"_s, u"--nopidfile"_s},
            QProcessEnvironment::systemEnvironment());
        if (!WaitUntil([&] { return QFile::exists(folder + u"/bus"_s); }, 10000)) return false;
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address_);
        client_ = &processes_.Start(QStringLiteral(PARLOVOX_HOSTILE_CLIENT), {}, environment,
                                    folder + u"/client.log"_s, true);
        return Said(u"ready"_s, 10000);
    }

    [[nodiscard]] const QString& Address() const { return address_; }

    void Send(const QString& command) {
        client_->write((command + u'\n').toUtf8());
        client_->waitForBytesWritten(5000);
    }

    /// Waits until the client has printed this line, without running the event loop.
    bool SaidWhileHeld(const QString& line, int ms) {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            while (client_->canReadLine())
                if (QString::fromUtf8(client_->readLine()).trimmed() == line) return true;
            client_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        }
        return false;
    }

    /// Waits until the client has printed this line (the event loop runs meanwhile).
    bool Said(const QString& line, int ms) {
        return WaitUntil(
            [&] {
                client_->waitForReadyRead(0);
                while (client_->canReadLine())
                    if (QString::fromUtf8(client_->readLine()).trimmed() == line) return true;
                return false;
            },
            ms);
    }

private:
    Processes& processes_;
    QString address_;
    QProcess* client_ = nullptr;
};

}  // namespace parlovox::test
