// Settings store: durable SaveString and GetString against QSettings (INI file, synced after
// every write) doing the same work in the same run. Prints the two ratios at the end.

#include "BenchReport.h"
#include "app/RegFunctions.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace parlovox;
using namespace Qt::StringLiterals;

const QString kAccount = u"Software\\Parlovox\\me@example.com"_s;

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

/// Thirteen values, like an account's options, so that both stores hold the same data.
template <typename Write>
void Prefill(Write&& write) {
    for (int i = 0; i < 13; ++i)
        write(u"Option%1"_s.arg(i), u"value %1"_s.arg(i));
}

void BM_SaveString(benchmark::State& state) {
    platform::sqlite::SqliteStore store(Folder().filePath(u"save.db"_s));
    app::RegFunctions reg(store);
    Prefill([&](const QString& n, const QString& v) { reg.SaveString(kAccount, n, v); });
    int i = 0;
    for (auto _ : state)
        reg.SaveString(kAccount, u"AutoUpdate"_s, (++i & 1) ? u"1"_s : u"0"_s);
}
BENCHMARK(BM_SaveString)->Unit(benchmark::kMicrosecond);

void BM_QSettingsSyncedWrite(benchmark::State& state) {
    QSettings settings(Folder().filePath(u"save.ini"_s), QSettings::IniFormat);
    settings.beginGroup(u"me@example.com"_s);
    Prefill([&](const QString& n, const QString& v) { settings.setValue(n, v); });
    settings.sync();
    int i = 0;
    for (auto _ : state) {
        settings.setValue(u"AutoUpdate"_s, (++i & 1) ? u"1"_s : u"0"_s);
        settings.sync();
    }
}
BENCHMARK(BM_QSettingsSyncedWrite)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
    platform::sqlite::SqliteStore store(Folder().filePath(u"get.db"_s));
    app::RegFunctions reg(store);
    Prefill([&](const QString& n, const QString& v) { reg.SaveString(kAccount, n, v); });
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.GetText(kAccount, u"Option7"_s));
}
BENCHMARK(BM_GetString);

void BM_QSettingsRead(benchmark::State& state) {
    QSettings settings(Folder().filePath(u"get.ini"_s), QSettings::IniFormat);
    settings.beginGroup(u"me@example.com"_s);
    Prefill([&](const QString& n, const QString& v) { settings.setValue(n, v); });
    settings.sync();
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.value(u"Option7"_s).toString());
}
BENCHMARK(BM_QSettingsRead);

void PrintRatio(const bench::KeepingReporter& reporter, const char* what, const char* ours,
                const char* theirs, const char* goal) {
    const double a = reporter.Of(ours);
    const double b = reporter.Of(theirs);
    if (a < 0 || b < 0) return;
    std::printf("%-44s %8.3f  (%s)\n", what, a / b, goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio to QSettings (lower is faster)\n");
    PrintRatio(reporter, "durable SaveString / synced QSettings write", "BM_SaveString",
               "BM_QSettingsSyncedWrite", "goal: at most 3");
    PrintRatio(reporter, "GetString / QSettings read", "BM_GetString", "BM_QSettingsRead",
               "goal: at most 1");
    benchmark::Shutdown();
    return 0;
}
