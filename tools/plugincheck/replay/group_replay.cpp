// The run "session-replay": plays a session in this child process and
// reports the replay's results as results (and its differences, for the
// page), or in one line why it cannot be played.
#include "plugincheck/child/groupchild.h"
#include "replaydifferences.h"
#include "replayreport.h"
#include "sessionreplay.h"

namespace plugincheck {

void RunSessionReplayGroup(const ChildOptions& options) {
    session::Session recorded;
    SessionReplayOutcome outcome;
    std::string error;
    if (!session::ReadSession(options.sessionFile, recorded, error) ||
        !ReplaySession(recorded, options.plugin, outcome, error)) {
        EmitRefused(error);
        return;
    }
    for (const ReplayDifference& difference : outcome.differences) EmitLine(FormatDifference(difference));
    for (const CheckResult& result : ReplayResults(outcome, options.sessionFile)) EmitResult(result);
}

}  // namespace plugincheck
