// Timing read from the performance counter, for the benchmark programs and
// the checker's --bench: a clock in milliseconds for whole steps, and the
// best of five rounds, the least disturbed one, for short calls.
#pragma once

#include <windows.h>

#include <functional>

// The performance counter's ticks per second, asked once.
inline double CounterTicksPerSecond() {
    static const double ticksPerSecond = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return ticksPerSecond;
}

// The performance counter's reading in milliseconds.
inline double MillisecondsNow() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / CounterTicksPerSecond();
}

// Nanoseconds per repetition when `body(repetitions)` runs, best of five rounds.
inline double BestNanosecondsPer(long repetitions, const std::function<void(long)>& body) {
    const double ticksPerNanosecond = CounterTicksPerSecond() / 1e9;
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
