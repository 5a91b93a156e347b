// recordingreporter: the console reporter that also keeps each run's time, so
// a benchmark's main can print ratios of cases measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

/// Prints the runs as the console reporter does and keeps each one's real
/// time per iteration, in seconds, by its name: the last run's, and the
/// fastest of a case's repetitions.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            secondsPerIteration[run.benchmark_name()] = seconds;
            if (run.run_type != Run::RT_Iteration) continue;
            auto [fastest, first] =
                fastestSecondsPerIteration.emplace(run.benchmark_name(), seconds);
            if (!first && seconds < fastest->second) fastest->second = seconds;
        }
    }
    std::map<std::string, double> secondsPerIteration;
    std::map<std::string, double> fastestSecondsPerIteration;
};
