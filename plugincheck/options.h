// The checker's command line.
//   plugincheck [--json] [--only NAMES] [--skip NAMES] [--timeout SECONDS] PLUGIN.dll
//   plugincheck --soak STEPS [--seed N] [--json] [--timeout SECONDS] PLUGIN.dll
//   plugincheck --list
// NAMES is a comma-separated list of check names, each may end in '*'.
// Hidden, for the checker's own child processes:
//   plugincheck --group NAME [--omit NAMES] [--steps N --seed N] PLUGIN.dll
#pragma once

#include <string>
#include <vector>

struct Options {
    std::string plugin;
    bool json = false;
    bool list = false;
    std::vector<std::string> only, skip;
    unsigned timeoutSeconds = 30;
    bool timeoutGiven = false;
    long long soakSteps = 0;
    unsigned seed = 1;
    std::string group;  // set in a child process
    std::vector<std::string> omit;
};

// False with `error` set for a command line the checker cannot follow.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
// Whether the filters select a check.
bool Selected(const Options& options, const std::string& check);
const char* UsageText();
