// The controls of the plugin's windows that a user would work without
// opening a box: track bars and check boxes. The checker creates no windows
// of its own, so every top-level window of this thread is the plugin's.
#pragma once

#include <windows.h>

#include <vector>

#include "guardedcall.h"

namespace plugincheck {

struct PanelControls {
    std::vector<HWND> trackBars;
    std::vector<HWND> checkBoxes;
};

PanelControls FindPanelControls();
// One key press on a track bar (down and up), as the keyboard delivers it.
void PressPanelKey(HWND control, WPARAM key);

// Works the controls of the plugin's windows (every one, or the first track
// bar only), announced, as a probed call (the plugin's window procedures run
// in it) and under the guard: a failing callback may leave a window procedure
// as a platform exception. False, with the failure, when one did.
bool WorkPanel(bool everyControl, callguard::CallFailure& failure);

}  // namespace plugincheck
