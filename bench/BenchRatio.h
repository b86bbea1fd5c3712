#pragma once

#include "platform/Memory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

// Machines are shared and noisy, so every benchmark is judged against a baseline measured in
// the same run: this reporter keeps each run's time per iteration and prints the ratios.
namespace kalvio_bench {

// Each side is a benchmark ("Function/arg") or one of its counters ("Function/arg#counter").
struct Ratio {
    std::string measured;
    std::string baseline;
    double target;
    const char* what;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // "Function" or "Function/arg": the name without repetition or time suffixes.
    static std::string KeyOf(const Run& run) {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Keep(run, KeyOf(run), run.GetAdjustedRealTime());
            for (const auto& [name, counter] : run.counters)
                Keep(run, KeyOf(run) + "#" + name, counter.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints one line per ratio; returns false when a ratio is missing or above its target.
    bool PrintRatios(const std::vector<Ratio>& ratios) const {
        bool ok = true;
        std::printf("\n");
        for (const Ratio& r : ratios) {
            // The fastest repetition when each was reported, else the mean.
            const auto& source = seconds_.count(r.measured) ? seconds_ : means_;
            const auto m = source.find(r.measured);
            const auto b = source.find(r.baseline);
            if (m == source.end() || b == source.end() || b->second <= 0) {
                std::printf("RATIO %-40s not measured\n", r.what);
                ok = false;
                continue;
            }
            const double ratio = m->second / b->second;
            const bool met = ratio <= r.target;
            ok = ok && met;
            std::printf("RATIO %-40s %6.2fx the baseline (target <= %.1fx) %s\n", r.what, ratio,
                        r.target, met ? "ok" : "MISSED");
        }
        return ok;
    }

private:
    void Keep(const Run& run, const std::string& key, double value) {
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
            means_[key] = value;
        if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
            // The fastest repetition is the least disturbed by other work on the machine.
            const auto [it, fresh] = seconds_.try_emplace(key, value);
            if (!fresh && value < it->second)
                it->second = value;
        }
    }

    std::map<std::string, double> seconds_;
    std::map<std::string, double> means_;
};

// What a run that times itself measured: only part of its work counts (a process's start,
// not its end).
struct TTimed {
    bool Ok = false;
    std::chrono::steady_clock::duration Measured{};
};

// Two pieces of work measured in turns, each going first every other time, so that both meet
// the same load on a shared machine (it changes by the second) and neither always follows the
// other's traces. Each returns whether it succeeded, or a TTimed of what it measured itself;
// the counters firstName and secondName are the milliseconds each took per iteration.
template <class First, class Second>
void TakeInTurns(benchmark::State& state, const char* firstName, const First& first,
                 const char* secondName, const Second& second) {
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{};
    Clock::duration secondTime{};
    const auto timed = [](Clock::duration& total, const auto& run) {
        if constexpr (std::is_same_v<decltype(run()), TTimed>) {
            const TTimed result = run();
            total += result.Measured;
            return result.Ok;
        } else {
            const auto start = Clock::now();
            const bool ok = run();
            total += Clock::now() - start;
            return ok;
        }
    };
    bool firstFirst = true;
    for (auto _ : state) {
        const bool ok = firstFirst ? timed(firstTime, first) && timed(secondTime, second)
                                   : timed(secondTime, second) && timed(firstTime, first);
        firstFirst = !firstFirst;
        if (!ok) {
            state.SkipWithError("a run failed");
            break;
        }
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const auto ms = [iterations](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / iterations;
    };
    state.counters[firstName] = ms(firstTime);
    state.counters[secondName] = ms(secondTime);
}

// Runs the registered benchmarks and prints the ratios. Exit code 0 even when a target is
// missed: a noisy machine must not fail a build, the printed line is what a person reads.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    // Freed memory kept for reuse, as the program keeps it.
    platform::KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(ratios);
    benchmark::Shutdown();
    return 0;
}

} // namespace kalvio_bench
