// A benchmark program's main that also prints the ratios doc/performance.md quotes:
// one benchmark's median wall-clock time over another's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace towers {

// The console's usual report, keeping each benchmark's median real time
// (or its only run's, without repetitions).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Iteration) {
                medians.emplace(name, run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> medians;
};

// Two benchmarks of the same time unit, and what their ratio tells.
struct Ratio {
    const char* meaning;
    std::string measured;
    std::string yardstick;
};

inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nRead the median rows, column Time (wall clock). Ratios of the medians:\n");
    for (const Ratio& ratio : ratios) {
        const auto measured = reporter.medians.find(ratio.measured);
        const auto yardstick = reporter.medians.find(ratio.yardstick);
        if (measured == reporter.medians.end() || yardstick == reporter.medians.end()) continue;
        std::printf("  %-62s %5.2f x\n", ratio.meaning, measured->second / yardstick->second);
    }
    return 0;
}

}  // namespace towers
