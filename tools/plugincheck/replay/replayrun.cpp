#include "replayrun.h"

#include <algorithm>

#include "plugincheck/child/childoptions.h"
#include "plugincheck/child/childprocess.h"
#include "plugincheck/child/groupchild.h"
#include "plugincheck/child/groupprotocol.h"
#include "plugincheck/child/grouprunner.h"
#include "replaydifferences.h"
#include "replayreport.h"
#include "sessionfile/sessionfile.h"

namespace plugincheck {

ReplayRun RunReplayInChild(const ReplayRunSettings& settings) {
    ReplayRun run;
    // Read here first: a session that cannot be read never starts the plugin.
    if (!session::ReadSession(settings.sessionFile, run.recorded, run.refused)) return run;
    CallWatchdog watchdog(settings.callTimeoutMs, settings.silenceLimitMs);
    ChildOutcome outcome = RunCheckerChild(
        ChildCommandLine(kSessionReplayRun, "--session " + QuoteArgument(settings.sessionFile), settings.plugin), INFINITE,
        &watchdog);
    TakeDifferences(outcome.lines, run.replayed.differences);
    GroupReport report = ParseGroupOutput(outcome.lines);
    if (!report.refused.empty()) {
        run.refused = report.refused;
        return run;
    }
    run.results = std::move(report.results);
    if (report.done && outcome.exitCode == 0 && !run.results.empty()) return run;
    // The child ended before it said how the replay went: every row it did
    // not report shares that end.
    CheckResult ended;
    ended.verdict.status = EndStatus(outcome);
    ended.verdict.reason = outcome.started ? CrashReason(outcome, settings.silenceLimitMs, settings.callTimeoutMs, report)
                                           : outcome.startError;
    ended.boxes = report.openBoxes;
    for (const char* name : {kSessionReplays, kSessionContract}) {
        bool reported = std::any_of(run.results.begin(), run.results.end(), [&](const CheckResult& r) { return r.name == name; });
        if (reported) continue;
        ended.name = name;
        run.results.push_back(ended);
    }
    return run;
}

}  // namespace plugincheck
