#include "hostwindow.h"

#include "importredirect.h"

namespace plugincheck {

namespace {

HWND hostWindow = nullptr;
bool timerSeen = false;      // as the last look at it found it
bool timerTouched = true;    // a KillTimer on the window since then
decltype(&KillTimer) realKillTimer = &KillTimer;

BOOL WINAPI WatchedKillTimer(HWND window, UINT_PTR id) {
    if (window == hostWindow) timerTouched = true;
    return realKillTimer(window, id);
}

// Long enough never to fire within a run: the timer is there to be kept,
// and its messages would only mix with the plugin's.
constexpr UINT kHostTimerPeriodMs = 24 * 60 * 60 * 1000;

LRESULT CALLBACK HostWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kHostTimerId) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

// The timer can be seen only by ending it: one that was there is started
// again at once, as the host started it.
bool HostTimerThere() {
    if (!KillTimer(hostWindow, kHostTimerId)) return false;
    SetTimer(hostWindow, kHostTimerId, kHostTimerPeriodMs, nullptr);
    return true;
}

}  // namespace

void MakeHostMainWindow() {
    if (hostWindow != nullptr) return;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &HostWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "PluginCheckHostWindow";
    if (RegisterClassA(&windowClass) == 0) return;
    hostWindow = CreateWindowExA(0, windowClass.lpszClassName, "plugincheck", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 640, 480, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (hostWindow != nullptr) SetTimer(hostWindow, kHostTimerId, kHostTimerPeriodMs, nullptr);
}

HWND HostMainWindow() noexcept { return hostWindow; }

HostWindowLook LookAtHostWindow(bool exactly) {
    HostWindowLook look;
    if (hostWindow == nullptr || !IsWindow(hostWindow)) return look;
    look.there = true;
    look.procedure = static_cast<uintptr_t>(GetWindowLongPtrA(hostWindow, GWLP_WNDPROC));
    look.classAtom = static_cast<ATOM>(GetClassWord(hostWindow, GCW_ATOM));
    look.classProcedure = static_cast<uintptr_t>(GetClassLongPtrA(hostWindow, GCLP_WNDPROC));
    if (exactly || timerTouched) {
        timerSeen = HostTimerThere();
        timerTouched = false;
    }
    look.timer = timerSeen;
    return look;
}

void WatchHostTimerKills(HMODULE module) { RedirectImportTo(module, "KillTimer", &WatchedKillTimer, realKillTimer); }

}  // namespace plugincheck
