// Serves this thread's windows for a while, as a host's message loop would
// between its calls: the plugin's window paints, its timers fire. Each turn
// is a probed call (statewatch.h): the plugin's window procedures run in it.
// Unguarded: the checks call it through TurnMessageLoop (plugincall.h).
// `timerMessages`, when given, counts the WM_TIMER messages served.
#pragma once

#include <windows.h>

namespace plugincheck {

void PumpMessages(DWORD milliseconds, int* timerMessages = nullptr);
// Has every visible window of this thread painted at once, all of it and
// its children, as when a host's window uncovers them.
void RepaintThreadWindows();

}  // namespace plugincheck
