#include "desktopprobe.h"

#include <windows.h>

namespace plugincheck {

namespace {

std::string Missing(const char* what, const char* call) {
    DWORD code = GetLastError();
    return std::string(what) + " (" + call + " failed" + (code ? " with error " + std::to_string(code) : std::string()) +
           "); run the checker under a display, for example with xvfb-run -a";
}

}  // namespace

std::string MissingDesktop() {
    if (GetProcessWindowStation() == nullptr) return Missing("no window station", "GetProcessWindowStation");
    if (GetThreadDesktop(GetCurrentThreadId()) == nullptr) return Missing("no desktop", "GetThreadDesktop");
    // A hidden window of the checker's own, made and destroyed at once.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "plugincheckDesktopProbe";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    std::string missing = window == nullptr ? Missing("no display", "CreateWindowEx") : std::string();
    if (window != nullptr) DestroyWindow(window);
    UnregisterClassA(windowClass.lpszClassName, windowClass.hInstance);
    return missing;
}

}  // namespace plugincheck
