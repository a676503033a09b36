#include "panelcontrols.h"

#include <commctrl.h>

#include <cstring>

#include "groupprotocol.h"
#include "messagepump.h"
#include "statewatch.h"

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
    // Bit 30 says the key was down before and bit 31 that it is being released, giving 0xC0000001.
    SendMessageA(control, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

bool WorkPanel(bool everyControl, callguard::CallFailure& failure) {
    AnnouncedCall announced("the plugin's panel (keys and clicks)");
    return callguard::Guarded(
        [everyControl] {
            Probed("the plugin's panel (keys and clicks)", [everyControl] {
                PanelControls controls = FindPanelControls();
                if (!everyControl && controls.trackBars.size() > 1) controls.trackBars.resize(1);
                if (!everyControl) controls.checkBoxes.clear();
                for (HWND bar : controls.trackBars) {
                    PressPanelKey(bar, VK_RIGHT);
                    PressPanelKey(bar, VK_LEFT);
                }
                for (HWND box : controls.checkBoxes) {
                    ::SendMessageA(box, BM_CLICK, 0, 0);
                    ::SendMessageA(box, BM_CLICK, 0, 0);
                }
            });
            PumpMessages(0);
        },
        failure);
}

}  // namespace plugincheck
