// End to end: a new message appended to the simulated conversation's history, read by the
// reader's timer tick, turned into agent requests by the core, queued by the speaking agent,
// synthesised by the speech engine and mixed: the time until its first sample is written to
// the recording output. Prints the median and the worst of 100 against the goals.

#include "BenchReport.h"
#include "ReadingProgram.h"
#include "charserver/audio/Mixer.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/speech/espeak/EspeakEngine.h"
#include "charserver/voice/EngineLineSpeaker.h"
#include "charserver/voice/SpeakingAgent.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace parlovox;
using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

const QString kMessage = u"\r\nAnn says:\r\nare you coming to the concert on friday evening?"_s;

std::vector<double> g_latenciesMs;

/// The program reading aloud through the speech engine into a recording output.
class SpeakingProgram {
public:
    SpeakingProgram()
        : m_program(1 << 10, [this](const QString& chars) {
              // Two of our own characters, as the program folder holds them.
              for (const QString& name : {u"Brindle.acs"_s, u"Kettla.acs"_s}) {
                  QFile::copy(
                      QStringLiteral(PARLOVOX_PROGRAM_FOLDER "/agent/msagent/chars/") + name,
                      chars + u'/' + name);
              }
              return std::make_unique<platform::SpeakingAgent>(
                  platform::SpeakingAgent::Parts{m_speaker, m_mixer, m_store, {}, {}, {}});
          }) {}

    [[nodiscard]] bool Reading() const { return m_program.Reading(); }

    /// Appends the message and reads it; returns the milliseconds until the first sample of its
    /// speech was written to the output, or a negative number when none came within a second.
    double OneMessage() {
        const std::size_t heard = m_output.Samples().size();
        m_program.Append(kMessage);
        const Clock::time_point start = Clock::now();
        m_program.Tick();
        while (Clock::now() - start < std::chrono::seconds(1)) {
            const std::size_t from = std::max(heard, m_output.Samples().size());
            m_output.Advance(32);
            const auto& samples = m_output.Samples();
            if (std::any_of(samples.begin() + qsizetype(from), samples.end(),
                            [](qint16 s) { return s != 0; })) {
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
        return -1;
    }
    /// Plays everything out, so that the next message starts on a quiet agent.
    void Quiet() {
        for (int i = 0; i < 10000 && m_mixer.StreamCount() > 0; ++i) {
            m_output.Advance(4410);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }

private:
    speech::EspeakEngine m_engine;
    platform::EngineLineSpeaker m_speaker{m_engine, speech::EspeakEngine::Kind()};
    audio::Mixer m_mixer{audio::PcmFormat{44100, 2}};
    audio::RecordingAudioOutput m_output{m_mixer};
    QTemporaryDir m_temp;
    platform::sqlite::SqliteStore m_store{m_temp.filePath(u"agent.db"_s)};
    bench::ReadingProgram m_program;
};

void BM_MessageToFirstSample(benchmark::State& state) {
    SpeakingProgram program;
    if (!program.Reading()) state.SkipWithError("reading did not start");
    for (int i = 0; i < 3; ++i) {  // the first lines load the voices
        (void)program.OneMessage();
        program.Quiet();
    }
    g_latenciesMs.clear();
    for (auto _ : state) {
        const double ms = program.OneMessage();
        if (ms < 0) {
            state.SkipWithError("no sound came");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        g_latenciesMs.push_back(ms);
        program.Quiet();
    }
}
BENCHMARK(BM_MessageToFirstSample)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!g_latenciesMs.empty()) {
        std::vector<double> sorted = g_latenciesMs;
        std::sort(sorted.begin(), sorted.end());
        std::printf(
            "\nA new message to its first sample, through reader, core, agent and engine\n");
        for (std::size_t i = 0; i < g_latenciesMs.size(); ++i) {
            if (g_latenciesMs[i] > 5) std::printf("  slow: #%zu %.2f ms\n", i, g_latenciesMs[i]);
        }
        std::printf("  median %.2f ms (goal: under 30), worst of %zu %.2f ms (goal: under 50)\n",
                    sorted[sorted.size() / 2], sorted.size(), sorted.back());
    }
    benchmark::Shutdown();
    return 0;
}
