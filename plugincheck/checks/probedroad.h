// The road a host drives a plugin along, once, every call probed with the
// processor-state probe (statewatch.h): load, the texts, create and start,
// show and the kind's other entries, turns of the message loop, the panel
// worked, channel data, messages, the texts again, destroy, a last turn,
// unload. The state rows and the floating-point row judge it; what differs
// between them (which messages, how a turn is taken) is given.
#pragma once

#include <functional>

#include "groupstate.h"

namespace plugincheck {

struct ProbedRoad {
    std::function<void()> sendMessages;        // the road's DLLSendMessage calls
    std::function<void(DWORD)> turn;           // turns of the message loop for so many milliseconds
    callguard::CallFailure panelFailure;       // when working the panel failed
    bool panelWorked = true;
};

// Drives the road; false when the plugin did not load, create or start.
bool DriveProbedRoad(HostedState& s, ProbedRoad& road);

}  // namespace plugincheck
