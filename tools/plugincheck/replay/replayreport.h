// A session's replay as the checker's results, so that it reads like a run
// of checks in every report format: "session-replays" says whether the plugin
// did what the recording says and where the two part first; each host event
// whose answer differs is a failed result of its own, "session-line-N".
#pragma once

#include <string>
#include <vector>

#include "plugincheck/catalogue/checkresult.h"
#include "sessionreplay.h"

namespace plugincheck {

// The two rows every replay reports.
constexpr const char* kSessionReplays = "session-replays";
constexpr const char* kSessionContract = "session-contract";

std::vector<CheckResult> ReplayResults(const SessionReplayOutcome& outcome, const std::string& sessionFile);

// The description of a replay's result by its name, null for a name that is
// none of them; its group is "replay".
const char* ReplayDescriptionOf(const std::string& name);
constexpr const char* kReplayGroup = "replay";

}  // namespace plugincheck
