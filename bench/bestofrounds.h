// Timing for the benchmarks: the best of five rounds, the least disturbed
// one, read from the performance counter.
#pragma once

#include <windows.h>

#include <functional>

// Nanoseconds per repetition when `body(repetitions)` runs, best of five rounds.
inline double BestNanosecondsPer(long repetitions, const std::function<void(long)>& body) {
    static const double ticksPerNanosecond = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1e9;
    }();
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        body(repetitions);
        QueryPerformanceCounter(&end);
        const double perRepetition =
            static_cast<double>(end.QuadPart - start.QuadPart) / ticksPerNanosecond / static_cast<double>(repetitions);
        if (perRepetition < best) best = perRepetition;
    }
    return best;
}
