// Where the host's thread has its keyboard focus and its active window (the
// foreground, while the thread is in front). Reading them is a trip to the
// system; they move only through the thread's own focus and activation,
// which a hook of the host's on the thread sees (and a window's end), so a
// look reads them again only after one of those.
#pragma once

#include <windows.h>

namespace plugincheck {

struct HostFocus {
    HWND focus = nullptr;
    HWND active = nullptr;
};

// Hooks the calling thread, the host's, once.
void WatchHostFocus();
HostFocus LookAtHostFocus();

}  // namespace plugincheck
