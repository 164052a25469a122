#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace parlovox::bench {

/// Prints as usual and keeps each benchmark's real time per iteration, in nanoseconds, by
/// its full name (with arguments), so that the program can state its figures at the end.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Nanoseconds;
    /// The processor time per iteration, in nanoseconds, by the same names.
    std::map<std::string, double> CpuNanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            double scale = 1.0;
            if (run.time_unit == benchmark::kMicrosecond) scale = 1e3;
            if (run.time_unit == benchmark::kMillisecond) scale = 1e6;
            Nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime() * scale;
            CpuNanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime() * scale;
        }
    }

    /// The time of a benchmark, or a negative number when it did not run.
    [[nodiscard]] double Of(const std::string& name) const {
        const auto found = Nanoseconds.find(name);
        return found == Nanoseconds.end() ? -1.0 : found->second;
    }
    /// The processor time of a benchmark, or a negative number when it did not run.
    [[nodiscard]] double CpuOf(const std::string& name) const {
        const auto found = CpuNanoseconds.find(name);
        return found == CpuNanoseconds.end() ? -1.0 : found->second;
    }
};

}  // namespace parlovox::bench
