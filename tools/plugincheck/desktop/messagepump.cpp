#include "messagepump.h"

#include "plugincheck/harness/statewatch.h"

namespace plugincheck {

void PumpMessages(DWORD milliseconds, int* timerMessages) {
    DWORD start = GetTickCount();
    for (;;) {
        Probed("a turn of the message loop (the plugin's window procedures)", [timerMessages] {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (timerMessages != nullptr && msg.message == WM_TIMER) ++*timerMessages;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        });
        DWORD passed = GetTickCount() - start;
        if (passed >= milliseconds) break;
        // Asleep until a message comes (a timer's included) or the turn is over.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - passed, QS_ALLINPUT);
    }
}

namespace {

BOOL CALLBACK RepaintWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window))
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

}  // namespace

void RepaintThreadWindows() { EnumThreadWindows(GetCurrentThreadId(), &RepaintWindow, 0); }

}  // namespace plugincheck
