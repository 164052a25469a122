// The whole program reading a libpurple client that attacks it: far too long lists, texts of
// millions of characters, a flood of lines, lines to conversations that do not exist. Through
// every attack the main window answers the window manager's ping quickly, the memory stays
// bounded and the program goes on running. It skips, saying why, where a program it needs is
// missing.

#include "support/ChatDesktop.h"
#include "support/HostileClient.h"
#include "support/MainLoopProbe.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace parlovox::test {
namespace {

using namespace Qt::StringLiterals;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory aside for a while: there the resident size tells nothing.
constexpr bool kMemoryTells = false;
#else
constexpr bool kMemoryTells = true;
#endif

/// The resident memory of a process, in megabytes (0 when it cannot be read).
double ResidentMb(qint64 pid) {
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

/// An attack: the command the hostile client is given.
struct Attack {
    const char* Command;
};

class HostileClientDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing =
                MissingProgram(TrialDesktop::Programs() + QStringList{u"dbus-daemon"_s});
            !missing.isEmpty())
            GTEST_SKIP() << "skipped: needs " << missing.toStdString()
                         << " (scripts/setup.sh installs it)";
        ASSERT_EQ(desktop.Start(), QString());
        environment = desktop.Environment();
        ASSERT_TRUE(client.Start(folder.path(), environment)) << "the hostile client did not start";
    }

    QTemporaryDir folder;
    Processes processes;
    TrialDesktop desktop{processes, folder.path()};
    QProcessEnvironment environment;
    HostileClient client{processes};
};

TEST_F(HostileClientDesktopTest, TheWindowAnswersAndMemoryStaysBoundedThroughEveryAttack) {
    ParlovoxOnDesktop parlovox(processes, desktop, folder.path());
    ASSERT_EQ(parlovox.Start(QStringLiteral(PARLOVOX_PROGRAM), {}, environment), QString());
    ASSERT_EQ(parlovox.StartReading(), QString());
    const auto main = parlovox.MainWindow();
    ASSERT_TRUE(main);
    const qint64 pid = parlovox.Process()->processId();
    MainLoopProbe probe(desktop.Display());
    ASSERT_TRUE(probe.Connected());
    // Once it has settled after the start, the window answers at once.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto reaction = probe.Ping(main->Id, 2000);
            return reaction && *reaction < 50;
        },
        20000))
        << parlovox.Log().toStdString();
    const double startMb = ResidentMb(pid);

    for (const Attack& attack :
         {Attack{"lists 1000000"}, Attack{"long"}, Attack{"flood 5000"}, Attack{"madeup 20000"}}) {
        const QString command = QString::fromLatin1(attack.Command);
        SCOPED_TRACE(attack.Command);
        const double beforeMb = ResidentMb(pid);
        client.Send(command);
        // The window is pinged every 50 ms while the attack comes and for a second after.
        double worst = 0;
        bool sent = false;
        QElapsedTimer after;
        QElapsedTimer overall;
        overall.start();
        while (!(sent && after.hasExpired(1000)) && !overall.hasExpired(60000)) {
            const std::optional<double> reaction = probe.Ping(main->Id, 2000);
            worst = std::max(worst, reaction.value_or(2000));
            const int pause = 50 - int(std::min(50.0, reaction.value_or(50)));
            if (!sent && client.Said(u"done "_s + command.section(u' ', 0, 0), pause)) {
                sent = true;
                after.start();
            } else if (sent) {
                WaitUntil([&] { return parlovox.Process()->state() != QProcess::Running; }, pause);
            }
        }
        EXPECT_TRUE(sent) << "the client did not finish the attack";
        std::printf("%s: worst %.1f ms, %.1f MB more\n", attack.Command, worst,
                    ResidentMb(pid) - beforeMb);
        EXPECT_LT(worst, 100) << "the main loop did not answer for " << worst << " ms";
        const double grownMb = ResidentMb(pid) - beforeMb;
        if (kMemoryTells) {
            EXPECT_LT(grownMb, 50) << "the memory grew by " << grownMb << " MB";
        }
        ASSERT_EQ(parlovox.Process()->state(), QProcess::Running) << parlovox.Log().toStdString();
    }
    if (kMemoryTells) {
        EXPECT_LT(ResidentMb(pid) - startMb, 50) << "after all attacks";
    }
    std::printf("%s\n", qUtf8Printable(parlovox.Log()));
}

}  // namespace
}  // namespace parlovox::test
