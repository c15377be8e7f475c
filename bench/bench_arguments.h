#pragma once
// The command line of a benchmark that compares figures: unless told
// otherwise, several repetitions, interleaved, so that a burst of load
// elsewhere does not decide a ratio.
#include <cstring>
#include <vector>

inline std::vector<char*> repeatedBenchmarkArguments(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i) repetitionsGiven |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(interleave);
    }
    return args;
}
