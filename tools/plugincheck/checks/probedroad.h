// The road a host drives a plugin along, once, every call probed with the
// processor-state probe (statewatch.h): load, the texts, create and start,
// show and the kind's other entries, a turn of the message loop, the panel
// worked, channel data, messages, the texts again, destroy, a last turn,
// unload. The state rows and the floating-point row judge it; which messages
// it sends is given.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "groupstate.h"
#include "plugincheck/contract/testvalues.h"

namespace plugincheck {

struct ProbedRoad {
    std::function<void()> sendMessages;  // the road's DLLSendMessage calls
    // The turns of the message loop and the panel's work, each as it came
    // out (the plugin's window procedures run in them).
    std::vector<std::pair<std::string, CallOutcome>> turns;
};

// Drives the road; false when the plugin did not load, create or start.
bool DriveProbedRoad(HostedState& s, ProbedRoad& road);

// A group whose every row judges one road that sends every message to the
// plugin: the first row to run drives it (DriveEveryMessageRoadOnce), the
// others judge the same calls.
struct EveryMessageRoadState : HostedState {
    explicit EveryMessageRoadState(const ChildOptions& o) : HostedState(o) {}
    TestValues values;
    bool driven = false;
};

void DriveEveryMessageRoadOnce(EveryMessageRoadState& s);

}  // namespace plugincheck
