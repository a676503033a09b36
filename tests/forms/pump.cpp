/*
 * Empties the calling thread's queue without blocking, and feeds simulated key presses through
 * that same loop.
 */
#include "pump.h"

namespace formstests {

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void PostKeyPress(HWND target, WPARAM key) {
    const UINT scan = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageA(target, WM_KEYDOWN, key, 1 | (scan << 16));
    // Bits 30 and 31: the key was down and is now released.
    PostMessageA(target, WM_KEYUP, key, 1 | (scan << 16) | 0xC0000000u);
    PumpMessages();
}

}  // namespace formstests
