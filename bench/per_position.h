#pragma once
// The scan benchmarks' figure: time per pixel position. A benchmark sets the counter with the
// positions one iteration scans; the reporter keeps the console table and collects the figures,
// in nanoseconds by benchmark name, for the closing lines that set a scan against its peer.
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

// Runs the benchmarks the command line selects with a PerPositionReporter; when both `measured`
// and its `peer` ran, hands their nanoseconds per position to printFigures for the closing lines.
template <typename PrintFigures>
void runAgainstPeer(int& argc, char** argv, const std::string& measured, const std::string& peer,
                    PrintFigures&& printFigures) {
    benchmark::Initialize(&argc, argv);
    PerPositionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double measuredNs = reporter.nanoseconds[measured];
    const double peerNs = reporter.nanoseconds[peer];
    if (measuredNs > 0 && peerNs > 0) printFigures(measuredNs, peerNs);
    benchmark::Shutdown();
}

}  // namespace bench
