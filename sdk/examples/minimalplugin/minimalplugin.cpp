// The smallest program plugin: a window of its own that DLLShow opens, the
// three texts, and channel data and messages received and ignored. Built with
// zephyra_plugin() (cmake/PluginAuthorKit.cmake).
#include <zephyra/plugininterface.h>
#include <zephyra/runtimeunload.hpp>

static HostCallbacks host;
static HWND window;

extern "C" {
void KIT_CALL DLLCreate(CallbackSetDLLValuesFn a, CallbackGetDLLValueEventFn b, CallbackGetDLLNamesFn c,
                        CallbackSetDLLValueFn d, CallbackSendMessageFn e) {
    host = HostCallbacks{a, b, c, d, e};
    if (window == nullptr)
        window = CreateWindowExA(0, "STATIC", "Minimal plugin", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                 240, 120, nullptr, nullptr, nullptr, nullptr);
}
void KIT_CALL DLLStart(void) {}
KitBool KIT_CALL DLLDestroy(void) {
    if (window != nullptr) ShowWindow(window, SW_HIDE);
    host = HostCallbacks{};  // no callback after DLLDestroy
    return 1;
}
const char* KIT_CALL DLLIdentify(void) { return KIT_KIND_PROGRAM_PLUGIN; }
const char* KIT_CALL DLLGetVersion(void) { return "1.0"; }
const char* KIT_CALL DLLGetName(void) { return "Minimal plugin"; }
void KIT_CALL DLLShow(void) {
    if (window != nullptr) ShowWindow(window, SW_SHOW);
}
void KIT_CALL DLLSendData(int, int, int, int, const KitNameBlock*) {}
// Reads nothing from Data1 and Data2, so it takes no reference on them either.
void KIT_CALL DLLSendMessage(KitMsgSlot, KitValue, KitValue) {}
}

// A DllMain of its own replaces the one the kit's runtime brings, so it calls
// the runtime's release itself: what the statically linked C++ runtime keeps
// per load goes back at every FreeLibrary, once this plugin uses it too.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    // A window belongs to the thread that made it; at process exit (reserved
    // set) that thread may be gone already.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr && window != nullptr) DestroyWindow(window);
    zephyra::ReleaseRuntimeAtUnload(reason, reserved);
    return TRUE;
}
