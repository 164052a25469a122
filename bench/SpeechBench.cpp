// Speech engines (espeak-ng and Flite): the time from a request of a 60-character line to its
// first block of audio, and how much faster than real time a whole line is synthesised. Prints
// both for each engine against their goals at the end.

#include "BenchReport.h"
#include "charserver/speech/espeak/EspeakEngine.h"
#include "charserver/speech/flite/FliteEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace {

using namespace parlovox;
using namespace parlovox::speech;
using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

// Sixty characters, as a typical chat line.
const QString kLine = u"Are you coming to the party tonight? I will bring the cake."_s;

/// The engines, each started once: 0 espeak-ng, 1 Flite.
Synthesizer& Engine(int which) {
    static EspeakEngine espeak;
    static FliteEngine flite;
    return which == 0 ? static_cast<Synthesizer&>(espeak) : static_cast<Synthesizer&>(flite);
}

const char* const kEngineNames[] = {"espeak-ng", "Flite"};

/// Waits for what the worker thread reports about one request.
struct Watch {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::optional<Clock::time_point> FirstBlock;
    qint64 Samples = 0;
    bool Ended = false;

    SpeechCallbacks Callbacks() {
        SpeechCallbacks callbacks;
        callbacks.Audio = [this](RequestId, std::span<const qint16> block) {
            const auto now = Clock::now();
            {
                const std::lock_guard lock(Mutex);
                if (!FirstBlock) FirstBlock = now;
                Samples += static_cast<qint64>(block.size());
            }
            Changed.notify_all();
        };
        callbacks.End = [this](RequestId, EndReason) {
            {
                const std::lock_guard lock(Mutex);
                Ended = true;
            }
            Changed.notify_all();
        };
        return callbacks;
    }
    void WaitEnd() {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [this] { return Ended; });
    }
};

SpeechRequest Line(Watch& watch) {
    SpeechRequest request;
    request.Text = kLine;
    request.Callbacks = watch.Callbacks();
    return request;
}

void BM_FirstBlock(benchmark::State& state) {
    Synthesizer& engine = Engine(int(state.range(0)));
    for (auto _ : state) {
        Watch watch;
        const auto start = Clock::now();
        const RequestId id = engine.Speak(Line(watch));
        {
            std::unique_lock lock(watch.Mutex);
            watch.Changed.wait(lock, [&] { return watch.FirstBlock.has_value() || watch.Ended; });
            state.SetIterationTime(
                std::chrono::duration<double>(watch.FirstBlock.value_or(Clock::now()) - start)
                    .count());
        }
        engine.Cancel(id);
        watch.WaitEnd();
    }
}
BENCHMARK(BM_FirstBlock)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

qint64 g_lineSamples[2] = {};

void BM_WholeLine(benchmark::State& state) {
    const int which = int(state.range(0));
    Synthesizer& engine = Engine(which);
    for (auto _ : state) {
        Watch watch;
        engine.Speak(Line(watch));
        watch.WaitEnd();
        g_lineSamples[which] = watch.Samples;
    }
    state.counters["audio_ms"] = double(g_lineSamples[which]) * 1000.0 / engine.SampleRate();
}
BENCHMARK(BM_WholeLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // espeak-ng's goals, and Flite's (it analyses a sentence before its first sound).
    const char* const firstGoals[] = {"under 5 ms", "under 30 ms"};
    const char* const speedGoals[] = {"at least 50 x", "at least 20 x"};
    for (int which = 0; which < 2; ++which) {
        std::printf("\nSpeech engine: %s\n", kEngineNames[which]);
        const std::string arg = "/" + std::to_string(which);
        const double first = reporter.Of("BM_FirstBlock" + arg + "/manual_time");
        if (first >= 0)
            std::printf("%-44s %8.3f ms  (goal: %s)\n", "60 characters to the first block",
                        first / 1e6, firstGoals[which]);
        const double line = reporter.Of("BM_WholeLine" + arg);
        if (line > 0 && g_lineSamples[which] > 0) {
            const double audioNs = double(g_lineSamples[which]) * 1e9 / Engine(which).SampleRate();
            std::printf("%-44s %8.1f x  (goal: %s)\n", "synthesis speed / real time",
                        audioNs / line, speedGoals[which]);
        }
    }
    benchmark::Shutdown();
    return 0;
}
