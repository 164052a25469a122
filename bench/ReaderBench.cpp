// The conversation reader: one timer tick with nothing new and one that turns a new message of
// about 100 characters with two emoticons into agent requests, on histories of 1 KB, 100 KB and
// 10 MB; ticks that read one line of 1 MB made of a short piece repeated ("brb ", ":) " ...);
// the emoticon replacement on a 10 KB text; and opening and closing many conversation windows.
// States the figures and goals at the end.

#include "BenchReport.h"
#include "ReadingProgram.h"
#include "characters/Emoticons.h"
#include "demo/client/SimMessenger.h"
#include "monitor/TextProcessing.h"
#include "platform/agent/recording/RecordingAgent.h"
#include "platform/shell/recording/RecordingShell.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "ui/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

using namespace parlovox;
using namespace Qt::StringLiterals;

const QString kMessage =
    u"\r\nAnn says:\r\nthat was sooo funny :) we should really do that again next week (l) ok?"_s;

/// The program on a recording agent that counts the requests it is given.
class RecordedReading {
public:
    explicit RecordedReading(qsizetype historySize)
        : m_program(historySize, [this](const QString& chars) {
              platform::RecordingAgent::Setup setup;
              setup.CharacterFolder = chars;
              for (const QString& name : {u"alpha"_s, u"beta"_s}) {
                  QFile file(chars + u'/' + name + u".acs"_s);
                  if (file.open(QIODevice::WriteOnly)) file.write("x");
                  setup.Files.append({name + u".acs"_s, name});
              }
              auto agent = std::make_unique<platform::RecordingAgent>(setup);
              agent->KeepOperations = false;
              agent->OnOperation = [this](const platform::AgentOperation&) { ++m_requests; };
              return agent;
          }) {}

    void Tick() { m_program.Tick(); }
    void Append(const QString& text) { m_program.Append(text); }
    [[nodiscard]] bool Reading() const { return m_program.Reading(); }
    /// The agent requests made so far.
    [[nodiscard]] qint64 Requests() const { return m_requests; }
    [[nodiscard]] platform::SimMessenger& Messenger() { return m_program.Messenger(); }
    [[nodiscard]] int ListedWindows() { return m_program.ListedWindows(); }

private:
    qint64 m_requests = 0;
    bench::ReadingProgram m_program;
};

void BM_TickNothingNew(benchmark::State& state) {
    RecordedReading program(state.range(0));
    if (!program.Reading()) state.SkipWithError("reading did not start");
    for (auto _ : state)
        program.Tick();
}
BENCHMARK(BM_TickNothingNew)->Arg(1 << 10)->Arg(100 << 10)->Arg(10 << 20);

void BM_TickNewMessage(benchmark::State& state) {
    RecordedReading program(state.range(0));
    if (!program.Reading()) state.SkipWithError("reading did not start");
    for (auto _ : state) {
        program.Append(kMessage);
        program.Tick();
    }
}
BENCHMARK(BM_TickNewMessage)->Arg(1 << 10)->Arg(100 << 10)->Arg(10 << 20);

/// One line of 1 Mi characters made of a piece repeated, as a contact might paste it.
QString MegabyteLine(const QString& piece) {
    QString line;
    line.reserve((1 << 20) + piece.size());
    while (line.size() + piece.size() <= (1 << 20))
        line += piece;
    return line;
}

/// A tick that reads a new message whose text is one line of 1 MB, from the cut to the agent.
void BM_TickMegabyteLine(benchmark::State& state, const QString& piece) {
    RecordedReading program(1 << 10);
    if (!program.Reading()) state.SkipWithError("reading did not start");
    const QString message = u"\r\nAnn says:\r\n"_s + MegabyteLine(piece);
    qint64 requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.Append(message);
        const qint64 before = program.Requests();
        state.ResumeTiming();
        program.Tick();
        requests = program.Requests() - before;
    }
    // A tick that reached no character would measure nothing.
    if (requests == 0) state.SkipWithError("the line reached no character");
    state.counters["agent_requests"] = double(requests);
}
BENCHMARK_CAPTURE(BM_TickMegabyteLine, brb, u"brb "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TickMegabyteLine, lol, u"lol "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TickMegabyteLine, ic, u"ic "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TickMegabyteLine, hello, u"hello "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TickMegabyteLine, soooo, u"soooo "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TickMegabyteLine, smiley, u":) "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TickMegabyteLine, address, u"http://www.x.com "_s)
    ->Unit(benchmark::kMillisecond);

/// The text rules alone (collapsing, abbreviations, emoticon marking) on the same lines.
void BM_TextRulesMegabyteLine(benchmark::State& state, const QString& piece) {
    const QString line = MegabyteLine(piece);
    for (auto _ : state) {
        const QString prepared = monitor::PrepareMessageText(line, true);
        benchmark::DoNotOptimize(
            characters::ReplaceEmoticons(prepared, true, characters::EmoticonMarker));
    }
}
BENCHMARK_CAPTURE(BM_TextRulesMegabyteLine, brb, u"brb "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextRulesMegabyteLine, lol, u"lol "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextRulesMegabyteLine, ic, u"ic "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextRulesMegabyteLine, hello, u"hello "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextRulesMegabyteLine, soooo, u"soooo "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextRulesMegabyteLine, smiley, u":) "_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextRulesMegabyteLine, address, u"http://www.x.com "_s)
    ->Unit(benchmark::kMillisecond);

void BM_ReplaceEmoticons10KB(benchmark::State& state) {
    QString text;
    while (text.size() < 10 << 10)
        text += u"so nice to see you :) how was (l) the trip? ;) "_s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            characters::ReplaceEmoticons(text, true, characters::EmoticonMarker));
    }
}
BENCHMARK(BM_ReplaceEmoticons10KB)->Unit(benchmark::kMicrosecond);

/// Opens n conversation windows, each with one contact, and closes them again in the order they
/// were opened: the conversation list and the window collection grow to n entries and shrink.
void BM_OpenAndCloseWindows(benchmark::State& state) {
    const auto n = qint32(state.range(0));
    RecordedReading program(1 << 10);
    for (auto _ : state) {
        for (qint32 i = 0; i < n; ++i) {
            program.Messenger().OpenWindow(1000 + i, {{u"c%1@x"_s.arg(i), u"C%1"_s.arg(i)}},
                                           QString(), {},
                                           platform::SimMessenger::DefaultChildren());
        }
        if (program.ListedWindows() != n + 1) state.SkipWithError("a window was not listed");
        for (qint32 i = 0; i < n; ++i)
            program.Messenger().CloseWindow(1000 + i);
    }
}
BENCHMARK(BM_OpenAndCloseWindows)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto us = [&](const char* name) { return reporter.Of(name) / 1000.0; };
    const double idleSmall = us("BM_TickNothingNew/1024");
    const double idleLarge = us("BM_TickNothingNew/10485760");
    const double newSmall = us("BM_TickNewMessage/1024");
    const double newLarge = us("BM_TickNewMessage/10485760");
    std::printf("\nReader figures (microseconds per tick)\n");
    if (idleSmall > 0 && idleLarge > 0) {
        std::printf(
            "  nothing new: 1 KB %.3f, 10 MB %.3f, ratio %.2f (goals: under 5, ratio at most 2)\n",
            idleSmall, idleLarge, idleLarge / idleSmall);
    }
    if (newSmall > 0 && newLarge > 0) {
        std::printf(
            "  new message: 1 KB %.3f, 10 MB %.3f, ratio %.2f (goals: under 100, ratio at most "
            "2)\n",
            newSmall, newLarge, newLarge / newSmall);
    }
    const double emoticons = us("BM_ReplaceEmoticons10KB");
    if (emoticons > 0) std::printf("  emoticon replacement on 10 KB: %.1f\n", emoticons);
    // Real time counts against the goal; processor time shows the work when other programs
    // share the machine.
    const auto cpuMs = [&](const std::string& name) { return reporter.CpuOf(name) / 1e6; };
    std::printf("\nOne line of 1 MB (milliseconds; real time, processor time in brackets)\n");
    for (const char* piece : {"brb", "lol", "ic", "hello", "soooo", "smiley", "address"}) {
        const std::string tick = std::string("BM_TickMegabyteLine/") + piece;
        const std::string rules = std::string("BM_TextRulesMegabyteLine/") + piece;
        const double tickMs = us(tick.c_str()) / 1000.0;
        if (tickMs <= 0) continue;
        std::printf("  %-8s whole tick %8.1f (%8.1f), text rules alone %6.1f (%6.1f)%s\n", piece,
                    tickMs, cpuMs(tick), us(rules.c_str()) / 1000.0, cpuMs(rules),
                    tickMs < 50 ? "" : "  goal missed: under 50 per tick");
    }
    // Small counts fit in the processor's caches; linear growth shows from 10000 on.
    std::printf("\nOpening and closing windows (processor microseconds per window)\n ");
    for (const int n : {1000, 10000, 30000}) {
        const double ms = cpuMs("BM_OpenAndCloseWindows/" + std::to_string(n));
        if (ms > 0) std::printf(" %d: %.2f", n, ms * 1000.0 / n);
    }
    const double windows10k = cpuMs("BM_OpenAndCloseWindows/10000");
    const double windows30k = cpuMs("BM_OpenAndCloseWindows/30000");
    if (windows10k > 0 && windows30k > 0) {
        std::printf("\n  30000 against 10000: ratio %.2f (goal: at most 4, that is linear)\n",
                    windows30k / windows10k);
    }
    benchmark::Shutdown();
    return 0;
}
