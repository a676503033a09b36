// What the stages of every check group share: the plugin's library, loaded
// on first use, and the log of the calls made into it.
#pragma once

#include <string>

#include "groupchild.h"
#include "plugincall.h"
#include "pluginlibrary.h"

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

}  // namespace plugincheck
