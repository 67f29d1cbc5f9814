#pragma once
// The scan benchmarks' figure: time per pixel position. A benchmark sets the counter with the
// positions one iteration scans; the reporter keeps the console table and collects the figures,
// in nanoseconds by benchmark name, for the closing lines.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

inline void countPerPosition(benchmark::State& run, double positions) {
    run.counters["per_position"] = benchmark::Counter(
        positions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

class PerPositionReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("per_position");
            if (it != r.counters.end()) nanoseconds[r.benchmark_name()] = it->second.value * 1e9;
        }
    }
    std::map<std::string, double> nanoseconds;
};

}  // namespace bench
