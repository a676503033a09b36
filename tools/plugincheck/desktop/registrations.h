// What a plugin registers with the process that outlives its library unless
// it takes it back: message hooks and vectored exception or continue
// handlers. Either calls into the library on the next message or exception,
// so one left after the unload ends the host. The platform lists neither,
// so the checker redirects the plugin's own imports of the functions that
// add and remove them (importredirect.h) and knows what is still registered
// when the library goes. One plugin is watched at a time.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace plugincheck {

// Starts watching a module just loaded (what its DllMain registered is missed).
void WatchRegistrations(HMODULE module);
// After the unload: takes away what the module left registered, at once, so
// that nothing runs into the unloaded code, and notes it for LeftAtLastUnload.
void TakeLeftRegistrations();
// What the last unload left: "a message hook (WH_GETMESSAGE,
// SetWindowsHookExA): UnhookWindowsHookEx it at DLLDestroy".
const std::vector<std::string>& LeftAtLastUnload();

}  // namespace plugincheck
