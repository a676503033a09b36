#include "hostwatch.h"

#include <map>

namespace plugincheck {

namespace {

struct HostLookRecord {
    bool looked = false;
    HostProcessState first, last;
    std::map<HostRule, std::string> changedBy;  // of the rules given back by DLLDestroy: the call that changed it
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
    std::string still = breach.stillAfter.empty() ? std::string() : ", still after " + breach.stillAfter;
    return breach.call + " left " + info.what + " " + info.seen(breach.before, breach.after) + still + others + ": " +
           TextsOf(info.rule).harm + ": " + TextsOf(info.rule).cure;
}

}  // namespace

void HostWatch::Begin() {
    HostLookRecord& record = TheHostRecord();
    if (record.looked) return;
    record.last = LookAtHostProcess(true);
    record.first = record.last;
    record.looked = true;
}

namespace {

struct HostJudgedChange {
    bool broken = false;
    std::string call;  // the call to name
    const HostProcessState* before = nullptr;
    std::string stillAfter;
};

HostJudgedChange JudgeHostChange(HostLookRecord& record, const HostRuleInfo& info, const std::string& call, HostCallKind kind,
                         const HostProcessState& now) {
    HostJudgedChange change;
    switch (info.scope) {
    case HostRuleScope::EveryCall:
        change.broken = info.broken(record.last, now);
        change.before = &record.last;
        change.call = call;
        break;
    case HostRuleScope::OutsideTheUsersWork:
        change.broken = kind != HostCallKind::UsersWork && info.broken(record.last, now);
        change.before = &record.last;
        change.call = call;
        break;
    case HostRuleScope::GivenBackByDestroy: {
        std::string& changedBy = record.changedBy[info.rule];
        if (!info.broken(record.first, now)) {
            changedBy.clear();
            break;
        }
        if (changedBy.empty()) changedBy = call;
        change.broken = kind == HostCallKind::Ending;
        change.before = &record.first;
        change.call = changedBy;
        if (changedBy != call) change.stillAfter = call;
        break;
    }
    }
    return change;
}

}  // namespace

void HostWatch::Judge(const std::string& call) {
    HostLookRecord& record = TheHostRecord();
    if (!record.looked) return Begin();
    const HostCallKind kind = KindOfCall(call);
    HostProcessState now = LookAtHostProcess(kind == HostCallKind::Ending || kind == HostCallKind::Loading);
    ++record.judged;
    for (const HostRuleInfo& info : HostRules()) {
        const HostJudgedChange change = JudgeHostChange(record, info, call, kind, now);
        if (!change.broken) continue;
        HostBreach& breach = record.breaches[info.rule];
        if (breach.calls++ == 0) {
            breach.call = change.call;
            breach.before = *change.before;
            breach.after = now;
            breach.stillAfter = change.stillAfter;
            if (record.firstBreachSink) record.firstBreachSink({info.check, DescribeHostBreach(info, breach)});
        }
    }
    if (kind == HostCallKind::UsersWork) NoteWindowsOfTheUsersWork();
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
