// Input to the panel's real controls as a user gives it, sent straight to
// the control's window procedure (the test thread owns the windows).
#pragma once

#include <windows.h>

#include <string>

namespace demoplugintests {

inline void SendKeyDown(HWND control, UINT key) { SendMessageA(control, WM_KEYDOWN, key, 0); }
inline void SendKeyUp(HWND control, UINT key) { SendMessageA(control, WM_KEYUP, key, 0); }

// Left button down and up at a point of the control's client area.
inline void LeftClick(HWND control, int x, int y) {
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

inline void ClickButton(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }

// A host's plain message loop, run until the thread's queue is empty.
inline void PumpThreadMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
inline void Type(HWND edit, const std::string& text) { SetWindowTextA(edit, text.c_str()); }

// The text of the panel's lifecycle notice for one form event.
inline std::string Notice(const char* formEvent) { return std::string("PluginSDK Programmplugin: ") + formEvent; }

}  // namespace demoplugintests
