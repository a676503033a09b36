/*
 * Runs a check group in a child process and repeats it until every check has a result, so that a
 * plugin that crashes or hangs costs one check and not the whole group. Each pass builds a command
 * line, parses the child's output and keeps the results not seen before. If the child ended early,
 * the check it was in is recorded as crashed and added to the list left out of the next pass. When
 * no such check can be named, the checks still without a result share the crash and the loop ends.
 */
#include "grouprunner.h"

#include <algorithm>
#include <cstdio>

#include "checkcatalogue.h"
#include "checkresult.h"
#include "childprocess.h"
#include "groupprotocol.h"

namespace {

// Gives, for example, the checker's path, then --group road --omit road-show,road-destroy, then
// the extra arguments, with the plugin path last. The --omit part is absent on the first pass, and
// its names are not quoted, so they must hold neither spaces nor commas.
std::string CommandLine(const std::string& group, const GroupSettings& settings, const std::vector<std::string>& omit) {
    std::string line = QuoteArgument(OwnExecutablePath()) + " --group " + group;
    if (!omit.empty()) {
        std::string list;
        for (const std::string& name : omit) AppendItem(list, name, ",");
        line += " --omit " + list;
    }
    for (const std::string& argument : settings.extraArguments) line += " " + QuoteArgument(argument);
    return line + " " + QuoteArgument(settings.plugin);
}

// Keeps the first result for a name: stages that passed before a crash run again in the next pass
// and would otherwise be listed twice.
bool Reported(const std::vector<CheckResult>& results, const std::string& name) {
    return std::any_of(results.begin(), results.end(), [&](const CheckResult& r) { return r.name == name; });
}

// What the runtime said before the end: the C++ runtime's terminate message
// names an exception that left the plugin.
std::string LastWords(const std::vector<std::string>& lines) {
    // The terminate message is searched for first because other output may follow it. The line
    // after it is added since the runtime usually prints the exception's what() text there.
    // Without such a message the last two lines are quoted.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("terminate called") != std::string::npos) {
            std::string words = lines[i];
            if (i + 1 < lines.size()) words += " " + lines[i + 1];
            return "a C++ exception left the plugin; the runtime ended the process (\"" + words + "\")";
        }
    if (lines.empty()) return {};
    std::string words = lines.back();
    if (lines.size() > 1) words = lines[lines.size() - 2] + " " + words;
    return "last output: \"" + words + "\"";
}

}  // namespace

// Joins up to three parts: how the process ended, the call it was in and its last output. A
// timeout of 30000 ms reads "no answer within 30 s"; an access violation reads "code 0xC0000005".
// Empty parts are left out together with their joining words.
std::string CrashReason(bool timedOut, DWORD exitCode, DWORD timeoutMs, const std::string& lastCall,
                        const std::vector<std::string>& otherLines) {
    char head[96];
    if (timedOut)
        std::snprintf(head, sizeof head, "hung: no answer within %lu s, ended by the checker",
                      static_cast<unsigned long>(timeoutMs / 1000));
    else
        std::snprintf(head, sizeof head, "the process ended with code 0x%08lX", static_cast<unsigned long>(exitCode));
    std::string reason = head;
    if (!lastCall.empty()) reason += " during " + lastCall;
    std::string words = LastWords(otherLines);
    if (!words.empty()) reason += "; " + words;
    return reason;
}

std::vector<CheckResult> RunGroupInChild(const std::string& group, const GroupSettings& settings) {
    std::vector<CheckResult> results;
    std::vector<std::string> omit;
    // Ends after a finite number of passes: each one either breaks or adds a new stage to `omit`,
    // and a stage that already has a result leads to the break.
    for (;;) {
        ChildOutcome outcome = RunChild(CommandLine(group, settings, omit), settings.timeoutMs);
        GroupReport report = ParseGroupOutput(outcome.lines);
        for (CheckResult& r : report.results)
            if (!Reported(results, r.name)) results.push_back(std::move(r));
        // Both conditions are needed, because a child can report every stage and still die while
        // its process shuts down.
        if (report.done && outcome.exitCode == 0) break;
        CheckResult crashed;
        crashed.status = CheckStatus::Crashed;
        crashed.boxes = report.openBoxes;
        crashed.reason = outcome.started ? CrashReason(outcome.timedOut, outcome.exitCode, settings.timeoutMs,
                                                       report.lastCall, report.otherLines)
                                         : outcome.startError;
        // The second condition also stops a child that crashes again in a stage already recorded,
        // which leaving it out would not cure.
        if (report.openStage.empty() || Reported(results, report.openStage)) {
            // Nothing to leave out next time: every check not reported shares the crash.
            for (const CheckInfo* info : ChecksOfGroup(group))
                if (!Reported(results, info->name)) {
                    crashed.name = info->name;
                    results.push_back(crashed);
                }
            break;
        }
        crashed.name = report.openStage;
        results.push_back(crashed);
        omit.push_back(report.openStage);
    }
    return results;
}
