// The program's output kept playing: when the sound server is killed, a silent output stands in
// (what is said meanwhile still plays out on time), the server is asked for again after waits
// that double up to a bound (never in a busy loop), and once a server answers at the same
// address again the sound plays through it. The console is told once each way.

#include "charserver/audio/Mixer.h"
#include "charserver/audio/NullAudioOutput.h"
#include "charserver/audio/ToneTools.h"
#include "charserver/audio/pulse/PulseAudioOutput.h"
#include "charserver/audio/qt/OutputKeeper.h"
#include "platform/timer/virtual/VirtualClock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace parlovox::audio {
namespace {

constexpr int kDeadlineMs = 10'000;

/// Runs the event loop until `done`, or the deadline; whether it is done.
template <typename Done>
bool RunEventsUntil(Done done) {
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

/// A PulseAudio server of the test's own, with a null sink, on a socket in a temporary folder;
/// this process's library is pointed at it (PULSE_SERVER) while the server object lives.
class PrivateSoundServer {
public:
    PrivateSoundServer() : m_previous(qgetenv("PULSE_SERVER")) {
        qputenv("PULSE_SERVER", "unix:" + Socket().toUtf8());
    }
    ~PrivateSoundServer() {
        Kill();
        if (m_previous.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", m_previous);
    }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    static bool Installed() {
        return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty();
    }

    /// Starts it and waits until it answers; empty, or what went wrong.
    QString Start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_folder.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + Socket());
        m_server.emplace();
        m_server->setProcessEnvironment(environment);
        m_server->setStandardOutputFile(QProcess::nullDevice());
        m_server->setStandardErrorFile(m_folder.filePath(QStringLiteral("server.log")),
                                       QIODevice::Append);
        m_server->start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
             QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(Socket()),
             QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=keeper")});
        if (!m_server->waitForStarted(kDeadlineMs))
            return QStringLiteral("pulseaudio did not start");
        const bool answers = RunEventsUntil([&] {
            if (m_server->state() != QProcess::Running) return true;
            QProcess info;
            info.setProcessEnvironment(environment);
            info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            return info.waitForFinished(3000) && info.exitCode() == 0;
        });
        if (answers && m_server->state() == QProcess::Running) return {};
        QFile log(m_folder.filePath(QStringLiteral("server.log")));
        return QStringLiteral("pulseaudio did not answer: ") +
               (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString());
    }

    /// Kills the server this test started (by its process id) and reaps it.
    void Kill() {
        if (!m_server || m_server->state() == QProcess::NotRunning) return;
        ::kill(pid_t(m_server->processId()), SIGKILL);
        m_server->waitForFinished(kDeadlineMs);
    }

private:
    [[nodiscard]] QString Socket() const { return m_folder.filePath(QStringLiteral("pulse.sock")); }

    QTemporaryDir m_folder;
    QByteArray m_previous;
    std::optional<QProcess> m_server;
};

/// Whether the event loop of this thread runs out of work: a descriptor that is always ready
/// or work that posts itself again would keep it going.
bool EventLoopComesToRest() {
    QAbstractEventDispatcher* const events = QAbstractEventDispatcher::instance();
    for (int round = 0; round < 1000; ++round)
        if (!events->processEvents(QEventLoop::AllEvents)) return true;
    return false;
}

QStringList warnings;

void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && message.contains(QStringLiteral("sound"), Qt::CaseInsensitive))
        warnings.append(message);
}

/// Says a tone of 0.2 s through the mixer and waits until it has been heard to its end; its
/// position then.
qint64 SayTone(Mixer& mixer) {
    bool ended = false;
    const auto stream = mixer.Open(PcmFormat{22050, 1}, [&ended] { ended = true; });
    stream->Write(test::Tone(22050, 1, 440, 22050 / 5));
    stream->Finish();
    EXPECT_TRUE(RunEventsUntil([&] { return ended; })) << "the tone did not play to its end";
    return stream->PositionUs();
}

TEST(OutputKeeper, PlaysAgainOnceTheKilledSoundServerIsBackAndAsksForItWithGrowingWaits) {
    if (!PrivateSoundServer::Installed()) GTEST_SKIP() << "pulseaudio or pactl is not installed";
    PrivateSoundServer server;
    const QString started = server.Start();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);

    platform::VirtualClock clock;
    Mixer mixer;
    OutputKeeper keeper(mixer, clock);
    keeper.Open({});
    ASSERT_NE(dynamic_cast<const PulseAudioOutput*>(keeper.Output()), nullptr);
    EXPECT_NEAR(double(SayTone(mixer)), 200'000, 2'000);

    server.Kill();
    ASSERT_TRUE(RunEventsUntil([&] { return keeper.Lost(); }));
    EXPECT_NE(dynamic_cast<const NullAudioOutput*>(keeper.Output()), nullptr);
    // What is said while the sound is away plays out, unheard, on time.
    EXPECT_NEAR(double(SayTone(mixer)), 200'000, 2'000);

    // The server is asked for after each wait, and not before: the waits double up to 16 s.
    int asked = 0;
    for (const int waitMs : {500, 1000, 2000, 4000, 8000, 16000, 16000}) {
        SCOPED_TRACE(waitMs);
        clock.Advance(waitMs - 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(keeper.Attempts(), asked);
        clock.Advance(1);
        EXPECT_EQ(keeper.Attempts(), ++asked);
        ASSERT_TRUE(RunEventsUntil([&] { return !keeper.Asking(); }));
        EXPECT_TRUE(keeper.Lost());
        // An answer that says "no server" asks for nothing more until the next wait.
        QCoreApplication::processEvents();
        EXPECT_EQ(keeper.Attempts(), asked);
    }

    // Nothing keeps the event loop busy while the server is away (no descriptor of the server
    // that was killed is still watched, no question is repeated): it comes to rest.
    EXPECT_TRUE(EventLoopComesToRest());

    ASSERT_TRUE(server.Start().isEmpty());
    clock.Advance(16000);
    ASSERT_TRUE(RunEventsUntil([&] { return !keeper.Lost(); }));
    const auto* pulse = dynamic_cast<const PulseAudioOutput*>(keeper.Output());
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->Running());
    EXPECT_NEAR(double(SayTone(mixer)), 200'000, 2'000);
    EXPECT_TRUE(pulse->Running()) << pulse->StopReason().toStdString();

    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The sound device stopped")));
    EXPECT_TRUE(warnings[1].startsWith(QStringLiteral("The sound device is back")));
}

TEST(OutputKeeper, ASoundThatIsPlayingWhenTheServerComesBackGoesOnThroughIt) {
    if (!PrivateSoundServer::Installed()) GTEST_SKIP() << "pulseaudio or pactl is not installed";
    PrivateSoundServer server;
    ASSERT_TRUE(server.Start().isEmpty());
    platform::VirtualClock clock;
    Mixer mixer;
    OutputKeeper keeper(mixer, clock);
    keeper.Open({});
    server.Kill();
    ASSERT_TRUE(RunEventsUntil([&] { return keeper.Lost(); }));

    // A long tone, written whole, starts while the silent output stands in; the server comes
    // back while it plays.
    bool ended = false;
    const auto stream = mixer.Open(PcmFormat{22050, 1}, [&ended] { ended = true; });
    stream->Write(test::Tone(22050, 1, 440, 22050 * 4));
    stream->Finish();
    ASSERT_TRUE(server.Start().isEmpty());
    clock.Advance(500);
    ASSERT_TRUE(RunEventsUntil([&] { return !keeper.Lost(); }));
    ASSERT_FALSE(ended) << "the tone was over before the device came back";
    // The device plays the rest: the tone is heard on, to its end.
    const qint64 atReturn = stream->PositionUs();
    EXPECT_TRUE(RunEventsUntil([&] { return stream->PositionUs() > atReturn + 200'000; }))
        << "the tone stood still at " << atReturn << " us";
    const auto* pulse = dynamic_cast<const PulseAudioOutput*>(keeper.Output());
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->Running()) << pulse->StopReason().toStdString();
}

TEST(OutputKeeper, ASoundServerThatWasNotThereAtTheStartIsPlayedThroughOnceItAnswers) {
    if (!PrivateSoundServer::Installed()) GTEST_SKIP() << "pulseaudio or pactl is not installed";
    PrivateSoundServer server;  // not started yet: nothing answers at its address
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);

    platform::VirtualClock clock;
    Mixer mixer;
    OutputKeeper keeper(mixer, clock);
    keeper.Open({});
    if (!keeper.Lost()) {
        // Qt Multimedia, the stand-in, keeps the server it first found for the whole process.
        qInstallMessageHandler(previous);
        GTEST_SKIP() << "Qt Multimedia plays through another sound server of this process";
    }
    EXPECT_NE(dynamic_cast<const NullAudioOutput*>(keeper.Output()), nullptr);
    EXPECT_NEAR(double(SayTone(mixer)), 200'000, 2'000);

    ASSERT_TRUE(server.Start().isEmpty());
    clock.Advance(500);
    ASSERT_TRUE(RunEventsUntil([&] { return !keeper.Lost(); }));
    ASSERT_NE(dynamic_cast<const PulseAudioOutput*>(keeper.Output()), nullptr);
    EXPECT_NEAR(double(SayTone(mixer)), 200'000, 2'000);

    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("No sound device could be opened")));
    EXPECT_TRUE(warnings[1].startsWith(QStringLiteral("The sound device is back")));
}

}  // namespace
}  // namespace parlovox::audio
