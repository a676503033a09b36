// The command line of plugincheck's own child processes, one hidden mode
// apart from the user's (cli/options.h):
//   plugincheck --child RUN [--run NAMES] [--omit NAMES] [--verbose] [--soak STEPS] [--seed N]
//               [--replay-steps STEPS|-] [--session FILE] [--output-ring HANDLE] PLUGIN
// RUN is a check group or one of the other runs (groupchild.h). Only the
// checker starts it, with a line ChildCommandLine builds, so it is in no help.
#pragma once

#include <string>
#include <vector>

#include "plugincheck/catalogue/rowrunner.h"

namespace plugincheck {

struct ChildOptions {
    std::string run;  // the group or run
    std::string plugin;
    RunPlan plan;
    long long soakSteps = 0;
    unsigned soakSeed = 1;
    bool verbose = false;  // tell every callback the plugin makes
    bool replay = false;   // run only these soak steps (none: only the start)
    std::vector<long long> replaySteps;
    std::string sessionFile;  // the session a replay plays, as the user named it
    std::string outputRing;   // the handle of the ring for the protocol lines (outputring.h)
};

constexpr const char* kChildMode = "--child";

// Whether the command line is the child's: its first argument is kChildMode.
bool IsChildCommandLine(int argc, char** argv);
// False with `error` set for a line the checker did not build.
bool ParseChildOptions(int argc, char** argv, ChildOptions& options, std::string& error);

// This executable in the hidden mode: `run`, the run's own `arguments` (may
// be empty) and the plugin. RunCheckerChild adds the ring.
std::string ChildCommandLine(const std::string& run, const std::string& arguments, const std::string& plugin);

}  // namespace plugincheck
