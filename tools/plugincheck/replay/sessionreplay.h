// A recorded session played again against a plugin: the host's side (loads,
// calls with the recorded arguments and x87 control word, the user's work on
// the plugin's windows, the answers of CallbackSetDLLValue) is done as
// recorded, and what the plugin does in return (results, texts, callbacks
// and their values, boxes, in order) is compared with the recording, host
// event by host event; and every call is judged by the contract, as the
// soak judges its calls, so a session that shows a breach fails again.
#pragma once

#include <string>
#include <vector>

#include "sessionfile/sessionfile.h"

namespace plugincheck {

// Its texts are clipped as a report quotes them (sessiontext.h).
struct ReplayDifference {
    int line = 0;            // the host event's line in the session
    std::string hostEvent;   // what the host did there
    std::string recorded;    // the first line of the plugin's answer that differs
    std::string replayed;    // what the plugin did instead
};

struct SessionReplayOutcome {
    std::vector<ReplayDifference> differences;  // in session order; the first is where they part
    // Breaches of the contract in the replay, whatever the recording holds:
    // bytes removed, faults, text block counts, callbacks after DLLDestroy
    // or off the host's thread, messages off the catalogue (number, kinds,
    // Data1's range), the processor state each call left.
    std::vector<std::string> breaches;
    int hostEvents = 0;
    int pluginEvents = 0;  // recorded lines of the plugin's side compared
    // For a session without its end line: where it ends, and that it was
    // played up to there.
    std::string ends;
    // For a session of a plugin that did not load: the replay's load failed
    // as well, with this reason.
    std::string notLoaded;
};

// False, with one line in `error`, when the plugin cannot play the session at
// all: it does not load, or lacks an entry point the session calls. A session
// whose plugin did not load (a notloaded line) is played as a load that must
// fail: a plugin that loads differs at that line.
bool ReplaySession(const session::Session& recorded, const std::string& plugin, SessionReplayOutcome& outcome,
                   std::string& error);

}  // namespace plugincheck
