// The controls of the plugin's windows that a user would work: track bars,
// check boxes and push buttons. The checker creates no windows of its own,
// so every top-level window of this thread is the plugin's.
#pragma once

#include <windows.h>

#include <vector>

namespace plugincheck {

struct PanelControls {
    std::vector<HWND> trackBars;
    std::vector<HWND> checkBoxes;
    std::vector<HWND> pushButtons;
};

PanelControls FindPanelControls();
// One key press on a track bar (down and up), as the keyboard delivers it.
void PressPanelKey(HWND control, WPARAM key);

}  // namespace plugincheck
