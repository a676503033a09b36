/*
 * Prints the name of the focused control after the panel is shown, while another window is active
 * and after the panel is activated again; there are no expectations, so the output has to be read.
 */
#include "boxrecorder.h"
#include "loadedplugin.h"
#include "forms.h"
#include <gtest/gtest.h>
TEST(FocusProbe, AfterReactivation) {
    BoxRecorder boxes;
    LoadedPlugin plugin;
    HWND panel = plugin.Create(nullptr);
    plugin.dll.DLLShow();
    printf("after show: %s\n", forms::ControlName(GetFocus()).c_str());
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other); SetFocus(other);
    printf("other active: focus %p panel-focus %s\n", (void*)GetFocus(), forms::ControlName(GetFocus()).c_str());
    SendMessageA(panel, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    SetForegroundWindow(panel);
    printf("panel again: %s\n", forms::ControlName(GetFocus()).c_str());
    DestroyWindow(other);
}
