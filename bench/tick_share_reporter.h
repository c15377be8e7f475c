#pragma once
// The console's lines of a per-tick benchmark, each followed by its time a
// tick and its share of the 25 ms tick, with the goal when one is given.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ostream>
#include <vector>

class TickShareReporter : public benchmark::ConsoleReporter {
public:
    explicit TickShareReporter(const char* goal = "") : goal_(goal) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            char line[240];
            // The coefficient of variation of repetitions is a ratio, not
            // a time: it says how far the repetitions spread.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_unit == benchmark::kPercentage) {
                std::snprintf(line, sizeof line, "  %s: the repetitions' times vary by %.1f %%\n",
                              run.benchmark_name().c_str(), run.real_accumulated_time * 100.0);
                GetOutputStream() << line;
                continue;
            }
            const double us = run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            std::snprintf(line, sizeof line, "  %s: %.1f us a tick, %.2f %% of the %.0f ms tick%s\n",
                          run.benchmark_name().c_str(), us, us / (TICK_MS * 10.0), TICK_MS, goal_);
            GetOutputStream() << line;
        }
    }

private:
    static constexpr double TICK_MS = 25.0;
    const char* goal_;
};
