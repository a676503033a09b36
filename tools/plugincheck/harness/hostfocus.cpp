#include "hostfocus.h"

namespace plugincheck {

namespace {

HHOOK focusHook = nullptr;
bool focusMayHaveMoved = true;
HostFocus lastFocus;

LRESULT CALLBACK NoteFocusMoves(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SETFOCUS || code == HCBT_ACTIVATE || code == HCBT_DESTROYWND) focusMayHaveMoved = true;
    return CallNextHookEx(focusHook, code, wParam, lParam);
}

}  // namespace

void WatchHostFocus() {
    if (focusHook == nullptr) focusHook = SetWindowsHookExA(WH_CBT, &NoteFocusMoves, nullptr, GetCurrentThreadId());
}

HostFocus LookAtHostFocus() {
    // Without the hook every look asks.
    if (!focusMayHaveMoved && focusHook != nullptr) return lastFocus;
    focusMayHaveMoved = false;
    GUITHREADINFO input = {};
    input.cbSize = sizeof input;
    lastFocus = GetGUIThreadInfo(GetCurrentThreadId(), &input) ? HostFocus{input.hwndFocus, input.hwndActive} : HostFocus{};
    return lastFocus;
}

}  // namespace plugincheck
