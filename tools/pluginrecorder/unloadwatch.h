// The real plugin's unload, recorded with what the plugin does in it. The
// recorder frees the real plugin in its own DLL_PROCESS_DETACH, where the
// loader only notes the release: the plugin's DllMain runs after the
// recorder's has returned, in the same unload. So the recorder keeps itself
// mapped (one reference of its own), keeps the session open, and is told by
// the loader's notification when the plugin is gone; then it finishes the
// session and gives its reference back, and the loader unmaps both.
#pragma once

#include <windows.h>

namespace recorder {

// Frees `real` and runs `finish` once its DllMain has run: later, from the
// loader's notification, or at once when no notification can be had (the
// session then ends before the plugin's unload).
void UnloadThenFinish(HMODULE self, HMODULE real, void (*finish)()) noexcept;

}  // namespace recorder
