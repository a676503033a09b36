// Group "state": the processor state a host has around its calls. The
// plugin goes through a whole road (load, the texts, create and start, show,
// turns of the message loop, its panel worked, channel data, every message,
// destroy, unload), every call probed with sentinel values in the registers
// it must keep; a row a rule of staterules.h then judges every call of it.
// The other groups probe their calls too, so a broken state never reaches
// the checker's own code there.
#include "probedroad.h"
#include "plugincheck/harness/statewatch.h"
#include "plugincheck/contract/testvalues.h"

namespace plugincheck {

namespace {

struct StateGroupState : HostedState {
    explicit StateGroupState(const ChildOptions& o) : HostedState(o) {}
    TestValues values;
    bool driven = false;
};

// The road, once: every later row judges the same calls.
void DriveRoad(StateGroupState& s) {
    if (s.driven) return;
    s.driven = true;
    ProbedRoad road;
    road.sendMessages = [&s] {
        for (const MessageCase& c : MessagesToPlugin()) SendCase(s.library, s.log, s.values, c);
    };
    DriveProbedRoad(s, road);
}

template <StateRule Rule>
Verdict Judge(StateGroupState& s) {
    DriveRoad(s);
    return JudgeStateRule(Rule);
}

constexpr CheckRow<StateGroupState> kStateRows[] = {
    {"keeps-ebx", "every call into the plugin (load, entry points, window procedures, unload) returns with EBX as the caller had it", "", &Judge<StateRule::Ebx>},
    {"keeps-esi", "every call into the plugin returns with ESI as the caller had it", "", &Judge<StateRule::Esi>},
    {"keeps-edi", "every call into the plugin returns with EDI as the caller had it", "", &Judge<StateRule::Edi>},
    {"keeps-ebp", "every call into the plugin returns with EBP as the caller had it", "", &Judge<StateRule::Ebp>},
    {"direction-flag-clear", "every call into the plugin returns with the direction flag clear", "", &Judge<StateRule::DirectionFlag>},
    {"exception-chain-kept", "every call into the plugin returns with FS:[0], the exception chain, as the caller had it", "", &Judge<StateRule::ExceptionChain>},
    {"x87-stack-empty", "every call into the plugin returns with the x87 register stack empty", "", &Judge<StateRule::X87Stack>},
};

}  // namespace

const CheckGroup& StateGroup() {
    static const CheckGroup group = [] {
        CheckGroup made = MakeGroup("state", kStateRows, &RunGroupRows<StateGroupState, std::size(kStateRows), kStateRows>);
        made.rowsShareOneRoad = true;
        return made;
    }();
    return group;
}

}  // namespace plugincheck
