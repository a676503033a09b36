#include "replayreport.h"

#include "sessionfile/sessiontext.h"


namespace plugincheck {

namespace {

// The first breaches, each once, and how many more: a long session may
// break one rule in every call.
std::string Listed(const std::vector<std::string>& breaches) {
    constexpr size_t kListed = 8;
    std::string listed;
    for (size_t i = 0; i < breaches.size() && i < kListed; ++i) listed += (i ? "; " : "") + breaches[i];
    if (breaches.size() > kListed) listed += "; and " + std::to_string(breaches.size() - kListed) + " more";
    return listed;
}

std::string Told(const ReplayDifference& d) {
    return "line " + std::to_string(d.line) + " (" + d.hostEvent + "): the recording has " + d.recorded +
           ", the replay " + d.replayed;
}

}  // namespace

std::vector<CheckResult> ReplayResults(const SessionReplayOutcome& outcome, const std::string& sessionFile) {
    std::vector<CheckResult> results;
    CheckResult summary;
    summary.name = kSessionReplays;
    std::string figure = std::to_string(outcome.hostEvents) + " host events, " + std::to_string(outcome.pluginEvents) +
                         " lines of the plugin's side, " + std::to_string(outcome.differences.size()) + " differences";
    if (outcome.differences.empty() && !outcome.notLoaded.empty()) {
        summary.verdict = MakeVerdict(CheckStatus::Pass, "the plugin does not load, as " + sessionFile + " recorded: " +
                                                             session::Clipped(outcome.notLoaded), figure);
    } else if (outcome.differences.empty() && !outcome.ends.empty()) {
        summary.verdict = MakeVerdict(CheckStatus::Warning, "the plugin did what " + sessionFile + " recorded; " +
                                                                outcome.ends, figure);
    } else if (outcome.differences.empty()) {
        summary.verdict = MakeVerdict(CheckStatus::Pass, "the plugin did what " + sessionFile + " recorded", figure);
    } else {
        summary.verdict = MakeVerdict(CheckStatus::Fail, "the replay parts from " + sessionFile + " first at " +
                                                             Told(outcome.differences.front()) +
                                                             (outcome.ends.empty() ? std::string() : "; " + outcome.ends),
                                      figure);
    }
    results.push_back(summary);
    CheckResult contract;
    contract.name = kSessionContract;
    contract.verdict =
        outcome.breaches.empty()
            ? MakeVerdict(CheckStatus::Pass, "no call of the replay broke the contract (argument bytes, faults, text "
                                             "block counts, callbacks after DLLDestroy or off the host's thread, "
                                             "messages off the catalogue, the processor state)", "0 breaches")
            : MakeVerdict(CheckStatus::Fail, Listed(outcome.breaches),
                          std::to_string(outcome.breaches.size()) + " breaches");
    results.push_back(contract);
    for (const ReplayDifference& d : outcome.differences) {
        CheckResult result;
        result.name = "session-line-" + std::to_string(d.line);
        result.verdict = MakeVerdict(CheckStatus::Fail, Told(d));
        results.push_back(result);
    }
    return results;
}


const char* ReplayDescriptionOf(const std::string& name) {
    if (name == kSessionReplays) return "the plugin does what the recorded session says, host event by host event";
    if (name == kSessionContract) return "no call of the replay breaks the contract";
    if (name.compare(0, 13, "session-line-") == 0) return "the plugin's answer to the host event on this line of the session";
    return nullptr;
}

}  // namespace plugincheck
