// What the whole program costs the machine while a user has it open: Parlovox with the built-in
// demo client on a trial desktop (X server, window manager, PulseAudio null sink recorded), as a
// new user runs it. It times the start to the main window (the first start, then warm ones),
// and takes the processor time the program used, from /proc, while it reads the demo
// conversation and while its four characters stand idle afterwards (the first period, then the
// next). Prints each figure against its goal. Options: --seconds=N (60) for each of the
// measurements, --starts=N (5).

#include "support/ChatDesktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using parlovox::test::ParlovoxOnDesktop;
using parlovox::test::Processes;
using parlovox::test::TrialDesktop;
using parlovox::test::WaitUntil;

constexpr double kStartGoalMs = 300;
constexpr double kReadingGoalPercent = 1.5;
constexpr double kIdleGoalPercent = 0.5;
/// The demo's main conversation ends with this many participants, each with a character.
constexpr int kDemoCharacters = 4;

/// User and system time the process has used, in clock ticks.
long long CpuTicks(qint64 pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in brackets and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

/// The share of one core the process used over the next `seconds`, in percent.
double CpuPercent(qint64 pid, int seconds) {
    const long long before = CpuTicks(pid);
    QElapsedTimer clock;
    clock.start();
    WaitUntil([] { return false; }, seconds * 1000);
    const long long after = CpuTicks(pid);
    const double ticksPerSecond = double(::sysconf(_SC_CLK_TCK));
    return double(after - before) * 100.0 / ticksPerSecond / (double(clock.elapsed()) / 1000.0);
}

const char* Verdict(bool met) {
    return met ? "met" : "missed";
}

/// Milliseconds from the program's start to its main window on the screen (negative: failed).
double TimeToMainWindow(Processes& processes, TrialDesktop& desktop, const QString& folder) {
    ParlovoxOnDesktop parlovox(processes, desktop, folder);
    QElapsedTimer clock;
    clock.start();
    const QString failed =
        parlovox.Start(QStringLiteral(PARLOVOX_PROGRAM), {}, desktop.Environment());
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!failed.isEmpty()) std::printf("failed: %s\n", qPrintable(failed));
    if (parlovox.Process() != nullptr) Processes::End(*parlovox.Process());
    return failed.isEmpty() ? ms : -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    int seconds = 60;
    int starts = 5;
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(u"--seconds="_s)) seconds = std::max(1, argument.mid(10).toInt());
        if (argument.startsWith(u"--starts="_s)) starts = std::max(2, argument.mid(9).toInt());
    }
    if (const QString missing = parlovox::test::MissingProgram(TrialDesktop::Programs());
        !missing.isEmpty()) {
        std::printf("skipped: needs %s (scripts/setup.sh installs it)\n", qPrintable(missing));
        return 0;
    }
    const QTemporaryDir folder;
    Processes processes;
    TrialDesktop desktop(processes, folder.path());
    if (const QString failed = desktop.Start(); !failed.isEmpty()) {
        std::printf("failed: %s\n", qPrintable(failed));
        return 1;
    }

    // The first start makes the user's settings; the others find them, warm.
    std::vector<double> warm;
    for (int start = 0; start < starts; ++start) {
        const double ms = TimeToMainWindow(processes, desktop, folder.path());
        if (ms < 0) return 1;
        std::printf("start %d: main window after %6.1f ms%s\n", start + 1, ms,
                    start == 0 ? " (first start)" : "");
        if (start > 0) warm.push_back(ms);
    }
    std::sort(warm.begin(), warm.end());
    const double warmMedian = warm[warm.size() / 2];

    ParlovoxOnDesktop parlovox(processes, desktop, folder.path());
    if (const QString failed =
            parlovox.Start(QStringLiteral(PARLOVOX_PROGRAM), {}, desktop.Environment());
        !failed.isEmpty() || !(desktop.StartRecording())) {
        std::printf("failed: %s\n", qPrintable(failed.isEmpty() ? u"no recording"_s : failed));
        return 1;
    }
    if (const QString failed = parlovox.StartReading(); !failed.isEmpty()) {
        std::printf("failed: %s\n", qPrintable(failed));
        return 1;
    }
    const qint64 pid = parlovox.Process()->processId();
    const double readingStarted = desktop.NowMsExact();
    const double reading = CpuPercent(pid, seconds);
    const double spokenMs = desktop.LoudMsAfter(readingStarted);

    // The conversation is over once its four characters stand in silence.
    if (!WaitUntil(
            [&] {
                return parlovox.Characters().size() >= kDemoCharacters && desktop.SilentFor(6000);
            },
            120000)) {
        std::printf("failed: the demo did not end with %d characters in silence (%lld shown)\n",
                    kDemoCharacters, qlonglong(parlovox.Characters().size()));
        return 1;
    }
    // The first minute of idling draws each idle animation's frames for the first time; the
    // next one shows what a character standing by costs from then on.
    const double idle = CpuPercent(pid, seconds);
    const double settled = CpuPercent(pid, seconds);
    const double idleSoundMs = desktop.LoudMsAfter(desktop.NowMsExact() - 2 * seconds * 1000.0);

    std::printf("\nstart to main window, warm:     median %6.1f ms   goal under %.0f ms (%s)\n",
                warmMedian, kStartGoalMs, Verdict(warmMedian < kStartGoalMs));
    std::printf(
        "reading the demo, %3d s:        %5.2f %% of a core   goal under %.1f %% (%s); "
        "%.1f s of speech heard\n",
        seconds, reading, kReadingGoalPercent, Verdict(reading < kReadingGoalPercent),
        spokenMs / 1000.0);
    std::printf("idle, %d characters, next %3d s: %5.2f %% of a core   goal under %.1f %% (%s)\n",
                kDemoCharacters, seconds, idle, kIdleGoalPercent, Verdict(idle < kIdleGoalPercent));
    std::printf(
        "idle, %d characters, then %3d s: %5.2f %% of a core   goal under %.1f %% (%s); "
        "%.1f s of sound heard while idle\n",
        kDemoCharacters, seconds, settled, kIdleGoalPercent, Verdict(settled < kIdleGoalPercent),
        idleSoundMs / 1000.0);
    return 0;
}
