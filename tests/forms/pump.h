// A plain message loop, as a host that knows nothing of the forms runs it:
// no IsDialogMessage, no accelerators.
#pragma once

#include <windows.h>

namespace formstests {

void PumpMessages();
// Posts a key press (down and up) to `target` and pumps.
void PostKeyPress(HWND target, WPARAM key);

}  // namespace formstests
