// The child-process side of a check group: runs the group's stages in order,
// one check each, and reports each on standard output (groupprotocol.h).
// Stages the checker asks to leave out (they crashed in an earlier run) are
// not run; a stage that needs one of them says so.
#pragma once

#include <set>
#include <string>

#include "checkresult.h"
#include "groupprotocol.h"

struct ChildOptions {
    std::string plugin;
    std::set<std::string> omitted;
    long long soakSteps = 0;
    unsigned soakSeed = 1;
};

template <class State>
struct Stage {
    const char* name;
    CheckResult (*run)(State&);
};

template <class State, size_t N>
void RunStages(const Stage<State> (&stages)[N], State& state, const ChildOptions& options) {
    for (const Stage<State>& stage : stages) {
        if (options.omitted.count(stage.name)) continue;
        EmitStage(stage.name);
        EmitResult(stage.run(state));
    }
}

// Runs the named group (or the soak) in this process and ends it; the
// library is not unloaded at the end unless a stage does it.
[[noreturn]] void RunGroupChildAndExit(const std::string& group, const ChildOptions& options);

// The groups, one file each.
void RunTextsGroup(const ChildOptions& options);
void RunRoadGroup(const ChildOptions& options);
void RunFailuresGroup(const ChildOptions& options);
void RunSoakGroup(const ChildOptions& options);
