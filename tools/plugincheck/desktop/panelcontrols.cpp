#include "panelcontrols.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace plugincheck {

namespace {

BOOL CALLBACK CollectControl(HWND child, LPARAM param) {
    PanelControls& controls = *reinterpret_cast<PanelControls*>(param);
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (_stricmp(className, TRACKBAR_CLASSA) == 0) controls.trackBars.push_back(child);
    LONG style = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
    if (_stricmp(className, "Button") == 0 && (style == BS_AUTOCHECKBOX || style == BS_CHECKBOX))
        controls.checkBoxes.push_back(child);
    if (_stricmp(className, "Button") == 0 && (style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON) &&
        IsWindowEnabled(child))
        controls.pushButtons.push_back(child);
    return TRUE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    EnumChildWindows(window, &CollectControl, param);
    return TRUE;
}

}  // namespace

PanelControls FindPanelControls() {
    PanelControls controls;
    EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

void PressPanelKey(HWND control, WPARAM key) {
    SendMessageA(control, WM_KEYDOWN, key, 1);
    SendMessageA(control, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

std::vector<int> TrackBarPositions(int low, int high) {
    std::vector<int> positions;
    if (high < low) std::swap(low, high);
    long long count = static_cast<long long>(high) - low + 1;
    if (count <= kEveryTrackBarPosition) {
        for (long long p = low; p <= high; ++p) positions.push_back(static_cast<int>(p));
        return positions;
    }
    for (int i = 0; i <= kTrackBarSpread; ++i)
        positions.push_back(static_cast<int>(low + (count - 1) * i / kTrackBarSpread));
    return positions;
}

int MoveTrackBarTo(HWND bar, int position) {
    int low = static_cast<int>(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0));
    int line = std::max(1, static_cast<int>(SendMessageA(bar, TBM_GETLINESIZE, 0, 0)));
    if (position <= low) {
        PressPanelKey(bar, VK_HOME);
    } else {
        SendMessageA(bar, TBM_SETPOS, TRUE, std::max(low, position - line));
        PressPanelKey(bar, VK_RIGHT);
    }
    return static_cast<int>(SendMessageA(bar, TBM_GETPOS, 0, 0));
}

std::string TrackBarName(HWND bar, size_t index) {
    int low = static_cast<int>(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0));
    int high = static_cast<int>(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0));
    return "track bar " + std::to_string(index + 1) + " (" + std::to_string(low) + ".." + std::to_string(high) + ")";
}

std::string ButtonName(const char* kind, HWND button, size_t index) {
    wchar_t caption[64] = {};
    InternalGetWindowText(button, caption, static_cast<int>(std::size(caption)));
    char narrow[64] = {};
    WideCharToMultiByte(CP_ACP, 0, caption, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
    std::string name = std::string(kind) + " " + std::to_string(index + 1);
    return narrow[0] ? name + " \"" + narrow + "\"" : name;
}

}  // namespace plugincheck
