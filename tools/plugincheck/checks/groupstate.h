// What the stages of every check group share: the plugin's library, loaded
// on first use, and the log of the calls made into it.
#pragma once

#include <string>

#include "plugincheck/harness/createandstart.h"
#include "plugincheck/child/groupchild.h"
#include "plugincheck/harness/plugincall.h"
#include "plugincheck/harness/pluginlibrary.h"
#include "plugincheck/harness/recordinghost.h"

namespace plugincheck {

struct GroupState {
    explicit GroupState(const ChildOptions& o) : options(o) {}
    const ChildOptions& options;
    PluginLibrary library;
    std::string loadError;
    CallLog log;
};

// Loads the library on first use, so a stage still runs when the one before
// it was left out; false, with the reason in `loadError`, when it does not load.
inline bool Ready(GroupState& s) { return s.library.loaded() || LoadAnnounced(s.library, s.options.plugin, s.loadError); }

// A group whose checks work on a created and started plugin.
struct HostedState : GroupState {
    explicit HostedState(const ChildOptions& o) : GroupState(o) {}
    RecordingHost host;
    bool prepared = false;
};

// Loads, creates and starts the plugin once; empty when all of it went through.
inline std::string Prepare(HostedState& s) {
    if (s.prepared) return {};
    if (!Ready(s)) return s.loadError;
    std::string problem = CreateAndStart(s.library, s.log, s.host);
    s.prepared = problem.empty();
    return problem;
}

}  // namespace plugincheck
