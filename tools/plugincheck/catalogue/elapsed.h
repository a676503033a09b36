// Whole milliseconds since a steady-clock reading: the durations the reports
// print and the budgets the shrinker keeps.
#pragma once

#include <chrono>

namespace plugincheck {

inline long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace plugincheck
