#include "hostwatch.h"

#include <map>

namespace plugincheck {

namespace {

struct HostLookRecord {
    bool looked = false;
    HostProcessState last;
    std::map<HostRule, HostBreach> breaches;
    long long judged = 0;
    std::function<void(const StateNote&)> firstBreachSink;
};

HostLookRecord& TheHostRecord() {
    static HostLookRecord record;
    return record;
}

// "<call> left <what> <seen>: <cure>"; `calls` counts them.
std::string DescribeHostBreach(const HostRuleInfo& info, const HostBreach& breach) {
    std::string others = breach.calls > 1 ? " (" + std::to_string(breach.calls) + " calls in all)" : std::string();
    return breach.call + " left " + info.what + " " + info.seen(breach.before, breach.after) + others + ": " +
           TextsOf(info.rule).harm + ": " + TextsOf(info.rule).cure;
}

}  // namespace

void HostWatch::Begin() {
    HostLookRecord& record = TheHostRecord();
    if (record.looked) return;
    record.last = LookAtHostProcess();
    record.looked = true;
}

void HostWatch::Judge(const std::string& call) {
    HostLookRecord& record = TheHostRecord();
    if (!record.looked) return Begin();
    HostProcessState now = LookAtHostProcess();
    ++record.judged;
    for (const HostRuleInfo& info : HostRules()) {
        if (!info.broken(record.last, now)) continue;
        HostBreach& breach = record.breaches[info.rule];
        if (breach.calls++ == 0) {
            breach.call = call;
            breach.before = record.last;
            breach.after = now;
            if (record.firstBreachSink) record.firstBreachSink({info.check, DescribeHostBreach(info, breach)});
        }
    }
    record.last = std::move(now);
}

void HostWatch::SetFirstBreachSink(std::function<void(const StateNote&)> sink) {
    TheHostRecord().firstBreachSink = std::move(sink);
}

const HostBreach& HostWatch::Breach(HostRule rule) { return TheHostRecord().breaches[rule]; }
long long HostWatch::judged() noexcept { return TheHostRecord().judged; }

Verdict JudgeHostRule(HostRule rule) {
    const HostRuleInfo& info = RuleInfo(rule);
    long long judged = HostWatch::judged();
    std::string figure = std::to_string(judged) + " calls judged";
    if (judged == 0) return MakeVerdict(CheckStatus::Skipped, "no call into the plugin was made", figure);
    const HostBreach& breach = HostWatch::Breach(rule);
    if (breach.calls == 0) return MakeVerdict(CheckStatus::Pass, info.kept, figure);
    return MakeVerdict(CheckStatus::Fail, DescribeHostBreach(info, breach), figure);
}

}  // namespace plugincheck
