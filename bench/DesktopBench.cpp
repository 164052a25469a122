// The desktop agent with our own characters on screen (Qt's offscreen platform unless a
// display is given): the time from a request to the first changed pixel of the character's
// window, how punctually animation frames change, and, with four characters resting, the
// processor time and resident memory of the whole process. States the figures against their
// goals at the end. `--rest-seconds=N` sets how long the resting measurement runs (60 by
// default).

#include "BenchReport.h"
#include "charserver/audio/Mixer.h"
#include "charserver/audio/NullAudioOutput.h"
#include "charserver/character/AnimationPlayer.h"
#include "charserver/character/ui/CharacterWindow.h"
#include "charserver/charfile/CharFileReader.h"
#include "charserver/presence/DesktopPresence.h"
#include "charserver/presence/PresenceImpl.h"
#include "charserver/speech/espeak/EspeakEngine.h"
#include "charserver/voice/EngineLineSpeaker.h"
#include "charserver/voice/SpeakingAgent.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/qt/QtClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace parlovox;
using namespace Qt::StringLiterals;

const QStringList kCharacters{u"Brindle"_s, u"Kettla"_s, u"Misto"_s, u"Oolo"_s};

int g_restSeconds = 60;
double g_restCpuPercent = -1;
double g_restRssMb = -1;
double g_worstLateMs = -1;
double g_medianLateMs = -1;

QString CharacterFile(const QString& name) {
    return QStringLiteral(PARLOVOX_PROGRAM_FOLDER "/agent/msagent/chars/") + name + u".acs"_s;
}

/// The desktop agent as the program makes it, without a sound device.
class Desktop {
public:
    Desktop()
        : m_agent(platform::SpeakingAgent::Parts{
              m_speaker, m_mixer, m_store, {}, {}, [this](const platform::PresenceContext& c) {
                  auto presence = std::make_unique<platform::desktop::DesktopPresence>(
                      c,
                      platform::desktop::DesktopPresence::Parts{m_speaker, m_mixer, m_clock, {}});
                  m_presences.push_back(presence.get());
                  return presence;
              }}) {
        m_agent.Connect();
    }
    platform::SpeakingAgent& Agent() { return m_agent; }
    platform::desktop::DesktopPresence& Presence(int i) { return *m_presences.at(size_t(i)); }

private:
    platform::QtClock m_clock;
    audio::Mixer m_mixer{audio::PcmFormat{44100, 2}};
    audio::NullAudioOutput m_output{m_mixer};
    platform::EngineLineSpeaker m_speaker{speech::EspeakEngine::Kind()};
    QTemporaryDir m_temp;
    platform::sqlite::SqliteStore m_store{m_temp.filePath(u"s.db"_s)};
    std::vector<platform::desktop::DesktopPresence*> m_presences;
    platform::SpeakingAgent m_agent;
};

/// Runs the event loop for a while, idle between events as the program is.
void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/// A Play request to the first changed pixel of the window: the frame is composed and the
/// window repainted before the request returns to the event loop.
void BM_RequestToChangedPixel(benchmark::State& state) {
    Desktop desktop;
    desktop.Agent().Load(u"a"_s, CharacterFile(kCharacters[0]));
    const auto character = desktop.Agent().Character(u"a"_s);
    character->Show();
    Wait(300);
    auto& window = desktop.Presence(0).Inside().Window();
    for (auto _ : state) {
        // From rest: the character has finished what it was doing.
        for (int i = 0; i < 500 && desktop.Agent().Busy(u"a"_s); ++i)
            Wait(10);
        Wait(20);
        const QImage before = window.Picture();
        QElapsedTimer timer;
        timer.start();
        character->Play(u"Greet"_s);
        while (window.Picture() == before && timer.elapsed() < 1000) {
            QCoreApplication::processEvents();
        }
        window.repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        character->Stop();
        character->Play(u"RestPose"_s);
    }
}
BENCHMARK(BM_RequestToChangedPixel)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

/// How late animation frames change against the durations the file gives them.
void BM_FramePunctuality(benchmark::State& state) {
    for (auto _ : state) {
        platform::QtClock clock;
        platform::desktop::AnimationPlayer player(
            platform::charfile::ReadCharacterFile(CharacterFile(kCharacters[1])), clock,
            [] { return 1; });  // the first animation of each choice: Blink, many frames
        std::vector<double> late;
        QElapsedTimer timer;
        qint64 due = -1;
        player.OnFrameChanged = [&](qsizetype animation, qsizetype frame) {
            const qint64 now = timer.nsecsElapsed();
            if (due >= 0) late.push_back(double(now - due) / 1e6);
            const auto& frames = player.Character().Animations[animation].Frames;
            due = now + qint64(frames[frame].Duration) * 10'000'000;
        };
        // The next animation's first frame is due when the last one's time is up.
        player.OnFinished = [&](const QString&) { player.PlayState(u"IdlingLevel1"_s); };
        timer.start();
        player.PlayState(u"IdlingLevel1"_s);
        Wait(3000);
        std::sort(late.begin(), late.end());
        if (!late.empty()) {
            g_medianLateMs = late[late.size() / 2];
            g_worstLateMs = late.back();
        }
        state.counters["frames"] = double(late.size());
    }
}
BENCHMARK(BM_FramePunctuality)->Iterations(1)->Unit(benchmark::kMillisecond);

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

/// Four characters shown and resting (idling when their time comes) while nothing happens.
void BM_FourCharactersResting(benchmark::State& state) {
    for (auto _ : state) {
        Desktop desktop;
        for (int i = 0; i < kCharacters.size(); ++i) {
            const QString id = u"c%1"_s.arg(i);
            desktop.Agent().Load(id, CharacterFile(kCharacters[i]));
            const auto character = desktop.Agent().Character(id);
            character->MoveTo(100 + 200 * i, 300);
            character->Show();
        }
        Wait(1000);
        const double cpu = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        Wait(g_restSeconds * 1000);
        g_restCpuPercent = (CpuSeconds() - cpu) / (double(wall.nsecsElapsed()) / 1e9) * 100;
        g_restRssMb = ResidentMb();
    }
}
BENCHMARK(BM_FourCharactersResting)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rest-seconds=", 15) == 0)
            g_restSeconds = std::atoi(argv[i] + 15);
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nDesktop agent figures\n");
    const double pixel = reporter.Of("BM_RequestToChangedPixel/iterations:50/manual_time");
    if (pixel >= 0) {
        std::printf("  request to the first changed pixel: %.2f ms (goal: under 20)\n",
                    pixel / 1e6);
    }
    if (g_worstLateMs >= 0) {
        std::printf("  animation frames late: median %.2f ms, worst %.2f ms (goal: within 5)\n",
                    g_medianLateMs, g_worstLateMs);
    }
    if (g_restCpuPercent >= 0) {
        std::printf(
            "  four characters resting for %d s: %.2f%% of one core (goal: under 1%%), resident "
            "memory %.1f MB (goal: under 80)\n",
            g_restSeconds, g_restCpuPercent, g_restRssMb);
    }
    benchmark::Shutdown();
    return 0;
}
