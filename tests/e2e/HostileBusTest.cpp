// The D-Bus way to a libpurple client when the client is hostile: the lists it gives are cut
// where they are read, and a flood the program cannot keep up with is cut at a bound, said once,
// while what is kept comes in the order it was sent. It skips where dbus-daemon is missing.

#include "platform/messenger/purple/dbus/DBusPurpleBus.h"
#include "support/HostileClient.h"

#include <QDBusConnection>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace parlovox::test {
namespace {

using namespace Qt::StringLiterals;
using platform::purple::DBusPurpleBus;

QStringList warnings;

void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings << message;
}

TEST(HostileBusTest, ListsAreCutAndAFloodPastTheBoundIsDroppedInOrder) {
    if (const QString missing = MissingProgram({u"dbus-daemon"_s}); !missing.isEmpty())
        GTEST_SKIP() << "skipped: needs " << missing.toStdString();
    QTemporaryDir folder;
    Processes processes;
    HostileClient client(processes);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    ASSERT_TRUE(client.Start(folder.path(), environment));
    const QDBusConnection connection =
        QDBusConnection::connectToBus(client.Address(), u"hostile bus test"_s);
    ASSERT_TRUE(connection.isConnected());
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    {
        DBusPurpleBus bus(connection);
        QList<int> written;
        bus.SetSignalHandler([&](const QString& name, const QVariantList& args) {
            if (name == u"WroteImMsg") written << args.value(3).toInt();
        });

        // A list of a million conversations: only the first handles are read.
        client.Send(u"lists 1000000"_s);
        ASSERT_TRUE(client.Said(u"done lists"_s, 10000));
        QList<int> listed;
        bus.Call(u"PurpleGetConversations"_s, {},
                 [&](const QVariantList& values) { listed = values.value(0).value<QList<int>>(); },
                 {});
        ASSERT_TRUE(WaitUntil([&] { return !listed.isEmpty(); }, 10000));
        EXPECT_EQ(listed.size(), platform::purple::kMaxHandles);

        // Twenty thousand lines while the event loop is busy elsewhere: those past the bound
        // are dropped, the others come in the order they were sent.
        written.clear();
        client.Send(u"madeup 20000"_s);
        ASSERT_TRUE(client.SaidWhileHeld(u"done madeup"_s, 20000));
        WaitUntil([&] { return written.size() >= 20000; }, 2000);
        EXPECT_GE(written.size(), DBusPurpleBus::kMaxWaitingSignals);
        EXPECT_LT(written.size(), 20000);
        EXPECT_TRUE(std::is_sorted(written.cbegin(), written.cend()));
        EXPECT_EQ(std::adjacent_find(written.cbegin(), written.cend()), written.cend());
    }
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.first().contains(u"were left out"_s)) << warnings.first().toStdString();
}

}  // namespace
}  // namespace parlovox::test
