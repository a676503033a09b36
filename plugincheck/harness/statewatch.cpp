#include "statewatch.h"

#include <map>

namespace plugincheck {

namespace {

struct Record {
    std::map<StateRule, StateBreach> breaches;
    long long probed = 0;
    long long breaking = 0;
};

Record& TheRecord() {
    static Record record;
    return record;
}

}  // namespace

void StateWatch::Judge(const std::string& call, const hostkit::StateProbe& probe) {
    Record& record = TheRecord();
    ++record.probed;
    bool broke = false;
    for (const StateRuleInfo& info : StateRules()) {
        if (!info.broken(probe.before, probe.after)) continue;
        broke = true;
        StateBreach& breach = record.breaches[info.rule];
        if (breach.calls++ == 0) {
            breach.call = call;
            breach.before = probe.before;
            breach.after = probe.after;
        }
    }
    record.breaking += broke;
}

// Indexing adds an entry with zero calls for a rule not yet broken, which callers read as kept.
const StateBreach& StateWatch::Breach(StateRule rule) { return TheRecord().breaches[rule]; }
long long StateWatch::probed() noexcept { return TheRecord().probed; }
long long StateWatch::breaches() noexcept { return TheRecord().breaking; }

Verdict JudgeStateRule(StateRule rule) {
    const StateRuleInfo& info = RuleInfo(rule);
    long long probed = StateWatch::probed();
    std::string figure = std::to_string(probed) + " calls probed";
    if (probed == 0) return MakeVerdict(CheckStatus::Skipped, "no call into the plugin was made", figure);
    const StateBreach& breach = StateWatch::Breach(rule);
    if (breach.calls == 0) return MakeVerdict(CheckStatus::Pass, info.kept, figure);
    std::string others = breach.calls > 1 ? " (" + std::to_string(breach.calls) + " calls in all)" : std::string();
    return MakeVerdict(CheckStatus::Fail,
                       breach.call + " returned with " + info.what + " " + info.seen(breach.before, breach.after) +
                           others + ": " + info.cure,
                       figure);
}

}  // namespace plugincheck
