#include "grouprunner.h"

#include <algorithm>
#include <cstdio>

#include "plugincheck/catalogue/checkcatalogue.h"
#include "groupprotocol.h"
#include "childoptions.h"
#include "plugincheck/catalogue/rowrunner.h"
#include "plugincheck/desktop/boxcost.h"

namespace plugincheck {

namespace {

std::string RunArguments(const GroupSettings& settings, const RunPlan& plan) {
    std::string arguments = "--run " + JoinNames(plan.run);
    if (!plan.crashed.empty()) arguments += " --omit " + JoinNames(plan.crashed);
    if (settings.verbose) arguments += " --verbose";
    return arguments;
}

std::string CommandLine(const std::string& group, const GroupSettings& settings, const RunPlan& plan) {
    return ChildCommandLine(group, RunArguments(settings, plan), settings.plugin);
}

bool Reported(const std::vector<CheckResult>& results, const std::string& name) {
    return std::any_of(results.begin(), results.end(), [&](const CheckResult& r) { return r.name == name; });
}

// One line of the plugin's output as a report quotes it: cut, and no
// control characters.
std::string Quotable(const std::string& line) {
    std::string quoted = line.substr(0, 120);
    for (char& c : quoted)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return quoted;
}

// The last two lines of `lines` as one quote.
std::string LastTwo(const std::vector<std::string>& lines) {
    std::string words = Quotable(lines.back());
    if (lines.size() > 1) words = Quotable(lines[lines.size() - 2]) + " " + words;
    return words;
}

// What the plugin's process said before the end: the C++ runtime's terminate
// message on its standard error names an exception that left the plugin;
// else the last of its output; and the child's own last line (a fault
// outside every guarded call).
std::string LastWords(const std::vector<std::string>& output, const std::vector<std::string>& childLines) {
    std::string words;
    for (size_t i = 0; i < output.size() && words.empty(); ++i)
        if (output[i].find("terminate called") != std::string::npos) {
            std::string said = Quotable(output[i]);
            if (i + 1 < output.size()) said += " " + Quotable(output[i + 1]);
            words = "a C++ exception left the plugin; the runtime ended the process (\"" + said + "\")";
        }
    if (words.empty() && !output.empty()) words = "the plugin's last output: \"" + LastTwo(output) + "\"";
    if (!childLines.empty()) words += (words.empty() ? "" : "; ") + std::string("last output: \"") + LastTwo(childLines) + "\"";
    return words;
}

// What the author changes, for an end the child did not explain itself.
const char* EndCure(const ChildOutcome& outcome) {
    if (outcome.ringOverwritten)
        return "cure: write only to the plugin's own memory and to the blocks a call lends, within their sizes";
    if (EndStatus(outcome) == CheckStatus::Hung)
        return "cure: return within the limit, with longer work on a thread of the plugin's own";
    return "cure: catch every failure at each entry point's edge and raise it as a platform exception";
}

// The limit the watchdog held a call to: the desktop's allowance included.
DWORD CallLimitMs(const GroupSettings& settings) {
    long boxCost = settings.boxCostMs != nullptr ? settings.boxCostMs->load() : -1;
    return settings.callTimeoutMs + static_cast<DWORD>(SlowDesktopAllowanceMs(boxCost));
}

}  // namespace

CheckResult Unreported(const std::string& name, const std::vector<std::string>& otherLines) {
    std::string reason = "the check's child finished without a result for it";
    if (!otherLines.empty())
        reason += "; it wrote " + std::to_string(otherLines.size()) +
                  " line(s) that are not the checker's, the first: \"" + Quotable(otherLines.front()) + "\"";
    CheckResult result;
    result.name = name;
    result.verdict = MakeVerdict(CheckStatus::Crashed, reason);
    return result;
}

std::string GroupRunArguments(const std::string& group, const std::set<std::string>& run, const GroupSettings& settings) {
    return std::string(kChildMode) + " " + group + " " + RunArguments(settings, RunPlan{run, {}});
}

std::string JoinNames(const std::set<std::string>& names) {
    std::string list;
    for (const std::string& name : names) AppendItem(list, name, ",");
    return list;
}

std::string EndedIn(const ChildOutcome& outcome, const GroupReport& report) {
    const std::string& chain = !outcome.hungCall.empty() ? outcome.hungCall : report.callOpen ? report.lastCall : std::string();
    std::string outermost = chain.substr(0, chain.find(" > "));
    // Every turn of the loop, however long and after whichever call, runs the same window procedures.
    if (outermost.find("message loop") != std::string::npos) return "the message loop";
    outermost.erase(std::min(outermost.size(), outermost.find('(')));
    while (!outermost.empty() && outermost.back() == ' ') outermost.pop_back();
    return outermost;
}

CheckStatus EndStatus(const ChildOutcome& outcome) {
    if (outcome.ringOverwritten) return CheckStatus::Crashed;
    return outcome.timedOut || outcome.silent || !outcome.hungCall.empty() ? CheckStatus::Hung : CheckStatus::Crashed;
}

std::string CrashReason(const ChildOutcome& outcome, DWORD timeoutMs, DWORD callTimeoutMs, const GroupReport& report) {
    char head[128];
    if (outcome.ringOverwritten)
        std::snprintf(head, sizeof head, "%s, ended by the checker", kWroteOverTheChecker);
    else if (!report.endedWhat.empty())
        std::snprintf(head, sizeof head, "%s", report.endedWhat.c_str());
    else if (!outcome.hungCall.empty())
        std::snprintf(head, sizeof head, "hung: no return within %lu ms, ended by the checker",
                      static_cast<unsigned long>(callTimeoutMs));
    else if (outcome.timedOut || outcome.silent)
        std::snprintf(head, sizeof head, "hung: no answer within %lu s, ended by the checker",
                      static_cast<unsigned long>(timeoutMs / 1000));
    else
        std::snprintf(head, sizeof head, "the process ended with code 0x%08lX",
                      static_cast<unsigned long>(outcome.exitCode));
    std::string reason = head;
    if (!outcome.hungCall.empty())
        reason += " during " + outcome.hungCall;
    else if (outcome.ringOverwritten && !report.lastCall.empty())
        reason += "; the last call it reported before: " + report.lastCall;  // the ring may have lost later ones
    else if (!report.lastCall.empty())
        reason += (report.callOpen ? " during " : " after the return of ") + report.lastCall;
    if (!report.endedCure.empty()) reason += "; " + report.endedCure;
    std::string words = LastWords(outcome.output, report.otherLines);
    if (!words.empty()) reason += "; " + words;
    if (report.endedCure.empty()) reason += std::string("; ") + EndCure(outcome);
    return reason;
}

std::vector<CheckResult> RunGroupInChild(const std::string& group, const std::set<std::string>& run,
                                         const GroupSettings& settings) {
    const CheckGroup* info = FindGroup(group);
    const bool oneRoad = info != nullptr && info->rowsShareOneRoad;
    std::vector<CheckResult> results;
    RunPlan plan{run, {}};
    for (;;) {
        CallWatchdog watchdog(settings.callTimeoutMs);
        watchdog.WatchDesktop(settings.boxCostMs);
        ChildOutcome outcome = RunCheckerChild(CommandLine(group, settings, plan), settings.timeoutMs, &watchdog);
        GroupReport report = ParseGroupOutput(outcome.lines);
        for (CheckResult& r : report.results)
            if (!Reported(results, r.name)) results.push_back(std::move(r));
        if (report.done && outcome.exitCode == 0) {
            for (const std::string& name : plan.run)
                if (!Reported(results, name)) results.push_back(Unreported(name, report.otherLines));
            break;
        }
        CheckResult ended;
        ended.verdict.status = EndStatus(outcome);
        ended.boxes = report.openBoxes;
        ended.verdict.reason =
            outcome.started ? CrashReason(outcome, settings.timeoutMs, CallLimitMs(settings), report) : outcome.startError;
        ended.endedIn = EndedIn(outcome, report);
        if (report.openStage.empty() || Reported(results, report.openStage) || oneRoad || outcome.ringOverwritten) {
            // Nothing to leave out next time (a group of one road would drive
            // the same road into the same end; a plugin that wrote over the
            // ring would again): every check not reported shares the end.
            for (const std::string& name : plan.run)
                if (!Reported(results, name)) {
                    ended.name = name;
                    results.push_back(ended);
                }
            break;
        }
        ended.name = report.openStage;
        results.push_back(ended);
        plan.run.erase(report.openStage);
        plan.crashed.insert(report.openStage);
    }
    return results;
}

}  // namespace plugincheck
