// Judges the processor state every probed call into the plugin left, as the
// calls come, against every rule of staterules.h, and keeps per rule the
// first call that broke it and how many did. A process checks one plugin,
// so the record is the process's: the entry points, the turns of the message
// loop (the plugin's window procedures), the load and the unload (its
// DllMain) all note here.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "plugincheck/catalogue/checkresult.h"
#include "hostwatch.h"
#include "plugincheck/memory/sharedheaps.h"
#include "staterules/staterules.h"
#include "probes/stateprobe.h"

namespace plugincheck {

using staterules::RuleInfo;
using staterules::StateRule;
using staterules::StateRuleInfo;
using staterules::StateRules;

struct StateBreach {
    std::string call;  // the first call that broke the rule
    probes::ProcessorState before = {}, after = {};
    long long calls = 0;  // how many did
};

class StateWatch {
public:
    static void Judge(const std::string& call, const probes::StateProbe& probe);
    // Told the first breach of each rule as it happens (a group's child
    // passes it on, so the state rows judge the calls of every group).
    static void SetFirstBreachSink(std::function<void(const StateNote&)> sink);
    static const StateBreach& Breach(StateRule rule);
    static long long probed() noexcept;
    static long long breaches() noexcept;  // calls that broke any rule
};

// Runs `f` (code of the checker's own through which the plugin runs: the
// loader, the message loop) as one probed call named `call`, and judges what
// it left of the host's process and of the heaps it shares too.
template <class F>
void Probed(const std::string& call, F&& f) {
    HostWatch::Begin();
    probes::StateProbe probe = probes::ProbeState(std::forward<F>(f));
    EndOnBrokenSharedHeap();  // first: the judgements below allocate
    StateWatch::Judge(call, probe);
    HostWatch::Judge(call);
}

// The verdict of one rule's row over every call probed so far.
Verdict JudgeStateRule(StateRule rule);

// "<call> returned with <what> <seen>: <cure>" for the first call that broke
// the rule; empty when none did.
std::string DescribeBreach(StateRule rule);

}  // namespace plugincheck
