// plugincheck: loads a plugin DLL, runs every check of the plugin contract on
// it (each group of checks in a child process of its own, with a time limit),
// prints one line per check and a summary, and exits 0 only when nothing
// failed. With --soak it drives random host calls instead.
#include <windows.h>

#include <cstdio>

#include "checkcatalogue.h"
#include "childprocess.h"
#include "filechecks.h"
#include "groupchild.h"
#include "groupprotocol.h"
#include "grouprunner.h"
#include "options.h"
#include "report.h"
#include "soakfigures.h"

namespace {

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : path;
}

// The checks in catalogue order, whatever order the groups reported them in.
std::vector<CheckResult> InCatalogueOrder(const std::vector<CheckResult>& results, const Options& options) {
    std::vector<CheckResult> ordered;
    for (const CheckInfo& info : CheckCatalogue()) {
        if (!Selected(options, info.name)) continue;
        for (const CheckResult& r : results)
            if (r.name == info.name) ordered.push_back(r);
    }
    return ordered;
}

int RunChecks(const Options& options) {
    std::string plugin = FullPath(options.plugin);
    FileVerdict file = RunFileChecks(plugin);
    std::vector<CheckResult> results = file.results;
    GroupSettings settings{plugin, options.timeoutSeconds * 1000u, {}};
    for (const std::string& group : CheckGroups()) {
        if (group == kFileGroup) continue;
        std::vector<const CheckInfo*> checks = ChecksOfGroup(group);
        bool wanted = false;
        for (const CheckInfo* info : checks) wanted |= Selected(options, info->name);
        if (!wanted) continue;
        if (!file.loadable) {
            for (const CheckInfo* info : checks)
                results.push_back(MakeResult(info->name, CheckStatus::Skipped, "the file is not a 32-bit x86 DLL: nothing was loaded"));
            continue;
        }
        std::vector<CheckResult> groupResults = RunGroupInChild(group, settings);
        results.insert(results.end(), groupResults.begin(), groupResults.end());
    }
    std::vector<CheckResult> ordered = InCatalogueOrder(results, options);
    (options.json ? PrintJson : PrintText)(stdout, plugin, ordered);
    return Summarise(ordered).failed() ? 1 : 0;
}

int RunSoakInChild(const Options& options) {
    std::string plugin = FullPath(options.plugin);
    // About 0.2 ms a step under Wine, and a minute for the boxes and the start.
    DWORD timeoutMs = options.timeoutGiven ? options.timeoutSeconds * 1000u
                                           : 60000u + static_cast<DWORD>(options.soakSteps / 2);
    ChildOutcome outcome = RunChild(QuoteArgument(OwnExecutablePath()) + " --group soak --steps " +
                                        std::to_string(options.soakSteps) + " --seed " + std::to_string(options.seed) +
                                        " " + QuoteArgument(plugin),
                                    timeoutMs);
    GroupReport report = ParseGroupOutput(outcome.lines);
    SoakFigures figures;
    figures.seed = options.seed;
    bool reported = false;
    for (const std::string& line : report.otherLines) reported |= ParseSoakLine(line, figures);
    figures.boxes = static_cast<long long>(report.openBoxes.size());
    std::string crash;
    if (!reported || !report.done) {
        figures.crashes += 1;
        crash = outcome.started ? CrashReason(outcome.timedOut, outcome.exitCode, timeoutMs, report.lastCall, report.otherLines)
                                : outcome.startError;
    }
    (options.json ? PrintSoakJson : PrintSoakText)(stdout, plugin, figures, crash);
    return figures.passed() && crash.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "plugincheck: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.list) {
        PrintCatalogue(stdout);
        return 0;
    }
    if (!options.group.empty()) {
        ChildOptions child{options.plugin, {options.omit.begin(), options.omit.end()}, options.soakSteps, options.seed};
        RunGroupChildAndExit(options.group, child);
    }
    return options.soakSteps > 0 ? RunSoakInChild(options) : RunChecks(options);
}
