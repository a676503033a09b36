// The child-process side of a check group: runs the group's rows that the
// checker chose (rowrunner.h) and reports each on standard output
// (groupprotocol.h).
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "plugincheck/catalogue/checkresult.h"
#include "childoptions.h"
#include "groupprotocol.h"
#include "plugincheck/catalogue/rowrunner.h"

namespace plugincheck {

template <class State, size_t N>
void RunRowsInChild(const CheckRow<State> (&rows)[N], State& state, const ChildOptions& options) {
    RunRows(rows, state, options.plan, RowEvents{[](const char* name) { EmitStage(name); }, &EmitResult});
}

// A group's whole run in its child: its state made, its rows run.
template <class State, size_t N, const CheckRow<State> (&Rows)[N]>
void RunGroupRows(const ChildOptions& options) {
    State state(options);
    RunRowsInChild(Rows, state, options);
}

template <class Rows>
struct RowsOf;
template <class State, size_t N>
struct RowsOf<const CheckRow<State>[N]> {
    using StateType = State;
    static constexpr size_t count = N;
};

// The group of a group file's rows, run in a child with a fresh state: the
// one line that ends every group file, GroupOfRows<kNameRows>("name").
template <auto& Rows>
const CheckGroup& GroupOfRows(const char* name) {
    using Of = RowsOf<std::remove_reference_t<decltype(Rows)>>;
    static const CheckGroup group = MakeGroup(name, Rows, &RunGroupRows<typename Of::StateType, Of::count, Rows>);
    return group;
}

// What a child process started in the hidden mode (childoptions.h) runs: a
// check group's rows, or one of these runs, which check nothing of the
// catalogue and report their own lines (the replay its own results).
constexpr const char* kSoakRun = "soak";
constexpr const char* kEntryCostsRun = "bench";  // named after its option, as the soak's
constexpr const char* kSessionReplayRun = "session-replay";
void RunSoakGroup(const ChildOptions& options);
void RunEntryCostsGroup(const ChildOptions& options);
void RunSessionReplayGroup(const ChildOptions& options);

// Runs the named group or run in this process and ends it; the library is
// not unloaded at the end unless a check does it. A ring that cannot be
// attached ends the child with one line on standard error and exit code 2:
// its lines would reach the checker as the plugin's output.
[[noreturn]] void RunGroupChildAndExit(const ChildOptions& options);

}  // namespace plugincheck
