// Runs the rows of one group in their order: the rows the plan names, each
// only when every check it needs ran and passed; otherwise it is reported
// skipped, with the need that was not met; a row whose resource the machine
// lacks fails, saying what is missing. The same runner serves the file
// group in the checker and every other group in its child process.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "checkcatalogue.h"
#include "elapsed.h"

namespace plugincheck {

struct RunPlan {
    std::set<std::string> run;      // the group's checks to run
    std::set<std::string> crashed;  // left out: they crashed or hung in an earlier child of this group
};

struct RowEvents {
    std::function<void(const char* name)> started;
    std::function<void(const CheckResult&)> finished;
};

// Empty when the machine has what a row needs; else what is missing, the
// reason the row fails with (asked once per process).
std::string MissingResource(Resource resource);

// Empty when every need ran and passed; else why a check that has them is skipped.
std::string UnmetNeed(const std::vector<std::string>& needs, const RunPlan& plan,
                      const std::map<std::string, CheckStatus>& done);

template <class State, size_t N>
void RunRows(const CheckRow<State> (&rows)[N], State& state, const RunPlan& plan, const RowEvents& events) {
    std::map<std::string, CheckStatus> done;
    for (const CheckRow<State>& row : rows) {
        if (!plan.run.count(row.name)) continue;
        if (events.started) events.started(row.name);
        CheckResult result;
        result.name = row.name;
        std::string unmet = UnmetNeed(SplitNames(row.needs), plan, done);
        std::string missing = unmet.empty() ? MissingResource(row.resource) : std::string();
        auto start = std::chrono::steady_clock::now();
        result.verdict = !unmet.empty()   ? MakeVerdict(CheckStatus::Skipped, unmet)
                         : !missing.empty() ? MakeVerdict(CheckStatus::Fail, missing)
                                            : row.run(state);
        result.durationMs = MillisecondsSince(start);
        done[row.name] = result.status();
        events.finished(result);
    }
}

}  // namespace plugincheck
