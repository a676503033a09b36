#include "messagepump.h"

#include "statewatch.h"

namespace plugincheck {

void PumpMessages(DWORD milliseconds, int* timerMessages) {
    DWORD start = GetTickCount();
    do {
        Probed("a turn of the message loop (the plugin's window procedures)", [timerMessages] {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (timerMessages != nullptr && msg.message == WM_TIMER) ++*timerMessages;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        });
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

}  // namespace plugincheck
