#include "messagepump.h"

#include "statewatch.h"

namespace plugincheck {

void PumpMessages(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        Probed("a turn of the message loop (the plugin's window procedures)", [] {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        });
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

}  // namespace plugincheck
