#include "panelcontrols.h"

#include <commctrl.h>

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

}  // namespace plugincheck
