// The checker's side of --replay: the session read and checked here, then
// played in a child process of its own through the harness every check
// group uses (childoptions.h), with a watchdog on each call and on silence
// between them. A plugin that hangs, crashes or ends the process there gives
// the replay's rows as hung or crashed, named with the session line it was in.
#pragma once

#include <string>
#include <vector>

#include "plugincheck/catalogue/checkresult.h"
#include "sessionfile/sessionfile.h"
#include "sessionreplay.h"

namespace plugincheck {

struct ReplayRunSettings {
    std::string sessionFile;  // as the user named it
    std::string plugin;       // full path
    unsigned long callTimeoutMs = 2000;
    unsigned long silenceLimitMs = 30000;
};

struct ReplayRun {
    std::string refused;  // one line: why the session cannot be played; empty when it was played
    std::vector<CheckResult> results;
    session::Session recorded;     // the session as read here
    SessionReplayOutcome replayed;  // the differences the child reported, for the page
};

ReplayRun RunReplayInChild(const ReplayRunSettings& settings);

}  // namespace plugincheck
