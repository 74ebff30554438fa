#pragma once

// What every Google Benchmark program here shares: the start with interleaved
// repetitions, and a console reporter that keeps each benchmark's median so
// the program can print its ratios (BenchReport.h) after the table.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace zorvel::bench {

// Repetitions of the different benchmarks are interleaved, so a change in
// machine load falls on figures and baselines alike. A flag given on the
// command line comes later and wins. Returns false on an unknown argument.
inline bool initialiseBenchmarks(int argc, char *argv[]) {
    std::vector<char *> arguments(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int benchmarkArgc = int(arguments.size());
    benchmark::Initialize(&benchmarkArgc, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(benchmarkArgc, arguments.data());
}

// Google Benchmark's table as usual, and the median real time per benchmark,
// named "BM_Name" or, for one with an argument, "BM_Name/arg".
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run> &reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            m_medians[name] = run.GetAdjustedRealTime();
        }
    }

    double median(const std::string &name) const {
        const auto it = m_medians.find(name);
        return it == m_medians.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace zorvel::bench
