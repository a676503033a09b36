// clickcontrol.exe "WINDOW TITLE" CONTROL: waits (up to 60 s) until a visible
// top-level window with that title shows the control of that table name,
// then posts it a click and ends. Posted, not sent: a test drives another
// program with it, which may stop inside the click (a debugger's breakpoint).
#include "forms/forms.h"

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: clickcontrol.exe \"WINDOW TITLE\" CONTROL\n");
        return 2;
    }
    for (int waited = 0; waited < 60000; waited += 100) {
        const HWND window = FindWindowA(nullptr, argv[1]);
        const HWND control = window && IsWindowVisible(window) ? forms::FindControl(window, argv[2]) : nullptr;
        if (control && IsWindowVisible(control)) {
            PostMessageA(control, BM_CLICK, 0, 0);
            std::printf("clicked %s\n", argv[2]);
            return 0;
        }
        Sleep(100);
    }
    std::fprintf(stderr, "no visible \"%s\" in a window \"%s\" within 60 s\n", argv[2], argv[1]);
    return 1;
}
