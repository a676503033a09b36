// A program plugin with controls: DLLShow opens a window with a track bar
// ("Grand", the grand master) and a check box ("Stumm", the audio mute),
// whose window procedure sends MSG_GRAND_MASTER and MSG_AUDIO_MUTE to the
// host. Built with zephyra_plugin() (cmake/PluginAuthorKit.cmake).
#include <zephyra/boundary.hpp>
#include <zephyra/messagesystem.h>
#include <zephyra/plugininterface.h>
#include <zephyra/runtimeunload.hpp>
#include <zephyra/values.hpp>

#include "callguard/guardedcall.h"

#include <commctrl.h>

#include <exception>

static HostCallbacks host;
static HINSTANCE module;
static HWND window;
static const char kWindowClass[] = "FaderPluginWindow";
enum : int { kFaderId = 1, kMuteId = 2 };

// One message to the host: Data1 as `build` makes it, Data2 the one-byte 0.
// The host's callback runs under the host's floating-point word (AtHost);
// a platform exception it raises comes back as a C++ error (CallHost), with
// both values still released by their destructors.
template <class Build>
static void SendToHost(KitMsg msg, Build build) {
    if (host.CallbackSendMessage == nullptr) return;  // after DLLDestroy: no one to tell
    zephyra::ScopedValue data1, data2;
    build(data1.get());
    zephyra::MakeByteValue(data2.get(), 0);
    zephyra::AtHost([&] { callguard::CallHost([&] { host.CallbackSendMessage(msg, data1.get(), data2.get()); }); });
}

static void ControlChanged(HWND control, int id) {
    if (id == kFaderId) {
        int position = static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0));
        SendToHost(MSG_GRAND_MASTER, [&](KitValue& value) { zephyra::MakeIntegerValue(value, position); });
    } else if (id == kMuteId) {
        bool muted = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        SendToHost(MSG_AUDIO_MUTE, [&](KitValue& value) { zephyra::MakeBooleanValue(value, muted); });
    }
}

// The host's message loop calls this procedure, so it is a boundary as an
// entry point is: the plugin's code runs under the plugin's floating-point
// step (PluginCode), and no C++ exception leaves it (the catch shows it).
static LRESULT CALLBACK FaderWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    zephyra::PluginCode step;
    try {
        switch (message) {
        case WM_HSCROLL:  // the track bar moved
            if (lParam != 0) ControlChanged(reinterpret_cast<HWND>(lParam), GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
            return 0;
        case WM_COMMAND:  // the check box was clicked
            if (HIWORD(wParam) == BN_CLICKED) ControlChanged(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
            return 0;
        case WM_CLOSE:  // the window's close button hides it; the unload destroys it
            ShowWindow(hwnd, SW_HIDE);
            return 0;
        }
    } catch (const std::exception& error) {
        MessageBoxA(hwnd, error.what(), "Fader", MB_OK | MB_ICONERROR);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

static HWND CreateFaderWindow() {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &FaderWindowProc;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassA(&windowClass) == 0) return nullptr;
    HWND frame = CreateWindowExA(0, kWindowClass, "Fader", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 260, 140, nullptr, nullptr, module, nullptr);
    if (frame == nullptr) return nullptr;
    HWND fader = CreateWindowExA(0, TRACKBAR_CLASSA, "Grand", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ, 10, 10,
                                 220, 30, frame, reinterpret_cast<HMENU>(kFaderId), module, nullptr);
    SendMessageA(fader, TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
    CreateWindowExA(0, "BUTTON", "Stumm", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 50, 120, 20,
                    frame, reinterpret_cast<HMENU>(kMuteId), module, nullptr);
    return frame;
}

extern "C" {
void KIT_CALL DLLCreate(CallbackSetDLLValuesFn a, CallbackGetDLLValueEventFn b, CallbackGetDLLNamesFn c,
                        CallbackSetDLLValueFn d, CallbackSendMessageFn e) {
    zephyra::AtBoundary([&] {
        host = HostCallbacks{a, b, c, d, e};
        if (window == nullptr) window = CreateFaderWindow();
    });
}
void KIT_CALL DLLStart(void) {}
KitBool KIT_CALL DLLDestroy(void) {
    if (window != nullptr) ShowWindow(window, SW_HIDE);
    host = HostCallbacks{};  // no callback after DLLDestroy
    return 1;
}
const char* KIT_CALL DLLIdentify(void) { return KIT_KIND_PROGRAM_PLUGIN; }
const char* KIT_CALL DLLGetVersion(void) { return "1.0"; }
const char* KIT_CALL DLLGetName(void) { return "Fader"; }
void KIT_CALL DLLShow(void) {
    if (window != nullptr) ShowWindow(window, SW_SHOW);
}
void KIT_CALL DLLSendData(int, int, int, int, const KitNameBlock*) {}
void KIT_CALL DLLSendMessage(KitMsgSlot, KitValue, KitValue) {}
}

// The window and its class go with the DLL: a later load registers the class
// again, with this load's window procedure.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) module = instance;
    // A window belongs to the thread that made it; at process exit (reserved
    // set) that thread may be gone already.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        if (window != nullptr) DestroyWindow(window);
        UnregisterClassA(kWindowClass, module);
    }
    zephyra::ReleaseRuntimeAtUnload(reason, reserved);
    return TRUE;
}
