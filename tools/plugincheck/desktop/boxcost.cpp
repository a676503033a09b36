#include "boxcost.h"

#include <windows.h>

#include "hostdesktop/dialogcatcher.h"

namespace plugincheck {

long MeasureBoxCostMs() {
    hostdesktop::DialogCatcher answer([](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); });
    DWORD start = GetTickCount();
    int shown = MessageBoxA(nullptr, "plugincheck measures what a box costs here.", "plugincheck", MB_OK);
    DWORD took = GetTickCount() - start;
    return shown == IDOK ? static_cast<long>(took) : -1;
}

std::string SlowDesktopNote(long boxCostMs) {
    if (boxCostMs < kSlowBoxMs) return {};
    return "slow desktop: one message box took " + std::to_string(boxCostMs) +
           " ms to open and close here (a few ms where windows are unmanaged or a window manager runs), and every "
           "window that hides waits as long: the Wine prefix manages its windows and no window manager runs. Fix: "
           "wine reg add \"HKCU\\Software\\Wine\\X11 Driver\" /v Managed /d N /f (sdk/scripts/wine-prefix.sh "
           "prepares its prefixes so), or run a window manager";
}

std::string SlowDesktopHint(long boxCostMs) {
    if (boxCostMs < kSlowBoxMs) return {};
    return "the desktop is slow here (a box takes " + std::to_string(boxCostMs) +
           " ms): set HKCU\\Software\\Wine\\X11 Driver Managed=N or run a window manager, then check again";
}

long SlowDesktopAllowanceMs(long boxCostMs) { return boxCostMs >= kSlowBoxMs ? kSlowDesktopAllowanceMs : 0; }

}  // namespace plugincheck
