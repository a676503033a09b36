#include "statewatch.h"

#include <map>

namespace plugincheck {

namespace {

struct BreachRecord {
    std::map<StateRule, StateBreach> breaches;
    long long probed = 0;
    long long breaking = 0;
    std::function<void(const StateNote&)> firstBreachSink;
};

BreachRecord& TheRecord() {
    static BreachRecord record;
    return record;
}

// "<call> returned with EBX 0x..., the caller had 0x...: <cure>"; `calls` counts them.
std::string Describe(const StateRuleInfo& info, const StateBreach& breach) {
    std::string others = breach.calls > 1 ? " (" + std::to_string(breach.calls) + " calls in all)" : std::string();
    return breach.call + " returned with " + info.what + " " + info.seen(breach.before, breach.after) + others + ": " +
           info.cure;
}

}  // namespace

void StateWatch::Judge(const std::string& call, const probes::StateProbe& probe) {
    BreachRecord& record = TheRecord();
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
            if (record.firstBreachSink) record.firstBreachSink({info.check, Describe(info, breach)});
        }
    }
    record.breaking += broke;
}

void StateWatch::SetFirstBreachSink(std::function<void(const StateNote&)> sink) {
    TheRecord().firstBreachSink = std::move(sink);
}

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
    return MakeVerdict(CheckStatus::Fail, Describe(info, breach), figure);
}

std::string DescribeBreach(StateRule rule) {
    const StateBreach& breach = StateWatch::Breach(rule);
    return breach.calls == 0 ? std::string() : Describe(RuleInfo(rule), breach);
}

}  // namespace plugincheck
