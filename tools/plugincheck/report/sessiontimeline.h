// A recorded session as a timeline on a page: every event with its time,
// thread and x87 control word, a strip of the events over time, and, for a
// replay, each host event whose answer differed marked, the first one
// foremost (with what the recording has and what the replay did).
#pragma once

#include <cstdio>
#include <string>

#include "plugincheck/replay/sessionreplay.h"
#include "sessionfile/sessionfile.h"

namespace plugincheck {

struct SessionTimeline {
    std::string file;  // as the command line named it
    const session::Session* session = nullptr;
    const SessionReplayOutcome* replay = nullptr;  // null: the session viewed, not replayed
};

// The timeline as a section of a page.
void PrintTimelineSection(std::FILE* out, const SessionTimeline& timeline);
// A page of its own: the session's heading and its timeline (--view).
void PrintSessionPage(std::FILE* out, const SessionTimeline& timeline);

}  // namespace plugincheck
