// Serves this thread's windows for a while, as a host's message loop would
// between its calls: the plugin's window paints, its timers fire.
#pragma once

#include <windows.h>

namespace plugincheck {

void PumpMessages(DWORD milliseconds);

}  // namespace plugincheck
