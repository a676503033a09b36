// The first steps of a host on a loaded plugin: DLLCreate (or DLLActivate)
// with the recording host's callbacks, then DLLStart where it is exported;
// and the last, DLLDestroy.
#pragma once

#include <string>

#include "plugincall.h"
#include "pluginlibrary.h"
#include "recordinghost.h"

namespace plugincheck {

// Empty when both returned; otherwise what failed and how.
std::string CreateAndStart(PluginLibrary& library, CallLog& log, RecordingHost& host);
// DLLDestroy (or DLLDeactivate); from its return on the host counts every
// callback as a breach. Empty when it returned.
std::string DestroyAndForget(PluginLibrary& library, CallLog& log, RecordingHost& host);

}  // namespace plugincheck
