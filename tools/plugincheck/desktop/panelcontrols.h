// The controls of the plugin's windows that a user would work: track bars,
// check boxes and push buttons. The checker creates no windows of its own,
// so every top-level window of this thread is the plugin's.
#pragma once

#include <windows.h>

#include <string>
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

// The positions a user's work covers on a track bar of low..high: every one
// for a range of up to kEveryTrackBarPosition positions, else the ends and
// an even spread between them.
inline constexpr int kEveryTrackBarPosition = 128;
inline constexpr int kTrackBarSpread = 64;
std::vector<int> TrackBarPositions(int low, int high);
// Moves a track bar to `position` with a key (Home at its minimum, else a
// line to the right from one line below), so that it notifies its parent as
// under a user's hand; the position it reached.
int MoveTrackBarTo(HWND bar, int position);
// "track bar 2 (0..20)", "check box 1 \"Audio mute\"": a control as an author
// finds it, by kind, number on its panel, and its range or caption (read
// without a message to the plugin's window procedure).
std::string TrackBarName(HWND bar, size_t index);
std::string ButtonName(const char* kind, HWND button, size_t index);

}  // namespace plugincheck
