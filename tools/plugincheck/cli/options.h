// The checker's command line as its user gives it; UsageText() is its help,
// and names every option. The checker's own children have a command line of
// their own (child/childoptions.h).
#pragma once

#include <string>
#include <vector>

namespace plugincheck {

// One report the run writes: a format, to a file or (empty) to standard output.
struct OutputTarget {
    std::string format;
    std::string file;
};

// The call limit when no --call-timeout is given: 2 s, or the seconds in
// ZEPHYRA_CALL_TIMEOUT (1 to 3600; anything else is ignored), for a machine
// that runs many checks at once and answers slower.
unsigned DefaultCallTimeoutMs();

struct Options {
    std::string plugin;
    bool list = false;
    bool reference = false;  // every check as markdown (checkreference.h)
    bool help = false;
    bool version = false;
    bool verbose = false;
    bool entryCosts = false;
    bool plan = false;  // print the runs that call the plugin instead of running them
    std::vector<OutputTarget> outputs;  // none given: text on standard output
    std::vector<std::string> only, skip;
    std::string sourceRoot;  // the reports' paths are relative to it; empty: the current folder
    unsigned timeoutSeconds = 30;
    bool timeoutGiven = false;
    unsigned callTimeoutMs = DefaultCallTimeoutMs();
    unsigned jobs = 0;  // 0: one per core
    long long soakSteps = 0;
    unsigned seed = 1;
    std::string replayFile;
    std::string viewFile;  // a session shown as a page, played against nothing
};

// False with `error` set for a command line the checker cannot follow.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
const char* UsageText();

}  // namespace plugincheck
