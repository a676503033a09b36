// The plugin's own calls that would end the host's process (ExitProcess,
// TerminateProcess of its own process, the C runtime's exit and _exit),
// taken through its import table: each ends the child with the call and its
// code named, so the report tells the entry point it came from instead of a
// bare exit code. Calls through GetProcAddress are not seen.
#pragma once

#include <windows.h>

namespace plugincheck {

void WatchProcessEnds(HMODULE module);

}  // namespace plugincheck
