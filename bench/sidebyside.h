// Programs timed in rounds side by side: each round times every subject
// once, so what the machine's load does during one round falls on all of
// them alike, and a subject's figures are read against a baseline timed in
// the same rounds.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

inline double Minimum(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

// Each subject (anything with a `std::vector<double> milliseconds`) is timed
// once to warm up, not counted, then `rounds` times, one of each per round.
// `timeOne(subject)` gives the milliseconds of one run, or a negative figure
// when the run failed (it says why), which ends the rounds: false then.
template <class Subject, class TimeOne>
bool TimeInRounds(std::vector<Subject>& subjects, int rounds, TimeOne timeOne) {
    for (Subject& subject : subjects)
        if (timeOne(subject) < 0) return false;
    for (int round = 0; round < rounds; ++round)
        for (Subject& subject : subjects) {
            const double ms = timeOne(subject);
            if (ms < 0) return false;
            subject.milliseconds.push_back(ms);
        }
    return true;
}

// One line a subject (with a `std::string label` too): its median, its
// range and the ratio of its median to the baseline's.
template <class Subject>
void PrintAgainst(const std::vector<Subject>& subjects, const Subject& baseline) {
    const double baselineMedian = Median(baseline.milliseconds);
    for (const Subject& subject : subjects) {
        const auto range = std::minmax_element(subject.milliseconds.begin(), subject.milliseconds.end());
        std::printf("  %-60s %7.1f ms  (%.1f-%.1f)  %5.2fx\n", subject.label.c_str(), Median(subject.milliseconds),
                    *range.first, *range.second, Median(subject.milliseconds) / baselineMedian);
    }
}
