// A message written in a libpurple conversation to its text in the conversation's history:
// the HTML body made plain and appended, then the history read as the reader reads it. The
// goal is under 5 ms per message, also for a long conversation and a 1 MB message, and a
// cost that does not grow with the conversation's length.

#include "BenchReport.h"
#include "platform/messenger/purple/HistoryText.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace parlovox::platform::purple;
using namespace Qt::StringLiterals;

const QString kTypical =
    u"<font color=\"#333\">second line &amp; <b>bold</b> :-) &#x263A;<br>and one more</font>"_s;

/// A history of the given number of messages.
HistoryText Conversation(int messages) {
    HistoryText history;
    for (int i = 0; i < messages; ++i)
        history.AppendHtmlMessage(u"Bob Builder", kTypical);
    return history;
}

void BM_MessageToHistory(benchmark::State& state) {
    HistoryText history = Conversation(static_cast<int>(state.range(0)));
    qsizetype seen = 0;
    for (auto _ : state) {
        history.AppendHtmlMessage(u"Bob Builder", kTypical);
        const QString text = history.Text();
        seen += text.size();
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_MessageToHistory)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_MegabyteMessageToHistory(benchmark::State& state) {
    const QString body = u"<b>word</b> &amp; "_s.repeated((1 << 20) / 18);
    for (auto _ : state) {
        HistoryText history;
        history.AppendHtmlMessage(u"Bob Builder", body);
        benchmark::DoNotOptimize(history.Text().size());
    }
}
BENCHMARK(BM_MegabyteMessageToHistory)->Unit(benchmark::kMillisecond);

void BM_MegabyteHostileMessageToHistory(benchmark::State& state) {
    const QString body = u"<a"_s.repeated(1 << 19);
    for (auto _ : state) {
        HistoryText history;
        history.AppendHtmlMessage(u"Bob Builder", body);
        benchmark::DoNotOptimize(history.Text().size());
    }
}
BENCHMARK(BM_MegabyteHostileMessageToHistory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    parlovox::bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    constexpr double kGoalNs = 5e6;
    for (const char* name :
         {"BM_MessageToHistory/0", "BM_MessageToHistory/10000", "BM_MessageToHistory/100000"}) {
        const double ns = reporter.Of(name);
        if (ns < 0) continue;
        std::printf("%s: %.3f ms per message (goal under 5 ms): %s\n", name, ns / 1e6,
                    ns < kGoalNs ? "met" : "MISSED");
    }
    // The megabyte bodies show the conversion's cost per character, which must not grow
    // with the shape of the text.
    for (const char* name : {"BM_MegabyteMessageToHistory", "BM_MegabyteHostileMessageToHistory"}) {
        const double ns = reporter.Of(name);
        if (ns >= 0) std::printf("%s: %.2f ns per character\n", name, ns / (1 << 20));
    }
    return 0;
}
