// A shrunk soak written as a session: its steps run once more in a soak
// child with the recording plugin in front of the plugin, so the failure is
// in the one session format that --replay plays (and zephyra_plugin's
// REPLAY turns into a test).
#pragma once

#include <string>

#include "soakreplay.h"

namespace plugincheck {

// Writes the session of `list` to `sessionPath`. The recorder comes from the
// checker's own folder (pluginrecorder.dll). A child that ended in the middle
// leaves a session without its end line: it gets a comment with the reason
// and the end line, so the replay plays it up to there. False, with `error`
// set, when no session could be written.
bool RecordShrunkSession(const ReplayList& list, const ReplaySettings& settings, const std::string& sessionPath,
                         ReplayOutcome& replay, std::string& error);

}  // namespace plugincheck
