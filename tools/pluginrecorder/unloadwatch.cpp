#include "unloadwatch.h"

namespace recorder {

namespace {

// The loader's notification of a DLL's load or unload (ntdll's
// LdrRegisterDllNotification), as the platform lays it out.
constexpr ULONG kUnloaded = 2;
struct UnloadedDll {
    ULONG flags;
    const void* fullName;
    const void* baseName;
    void* base;
    ULONG size;
};
using Notification = void(NTAPI*)(ULONG reason, const UnloadedDll* data, void* context);
using Register = LONG(NTAPI*)(ULONG flags, Notification notification, void* context, void** cookie);
using Unregister = LONG(NTAPI*)(void* cookie);

struct Watch {
    HMODULE self = nullptr;
    HMODULE real = nullptr;
    void (*finish)() = nullptr;
    void* cookie = nullptr;
    Unregister unregister = nullptr;
};
Watch g_watch;

void NTAPI Notified(ULONG reason, const UnloadedDll* data, void*) {
    if (reason != kUnloaded || data == nullptr || data->base != g_watch.real) return;
    g_watch.finish();
    // The loader goes on through its list after this entry: taking it off
    // now is allowed, and the unmapping of the recorder waits for the outer
    // unload, after this returns.
    g_watch.unregister(g_watch.cookie);
    FreeLibrary(g_watch.self);
}

}  // namespace

void UnloadThenFinish(HMODULE self, HMODULE real, void (*finish)()) noexcept {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto enroll = reinterpret_cast<Register>(GetProcAddress(ntdll, "LdrRegisterDllNotification"));
    auto unregister = reinterpret_cast<Unregister>(GetProcAddress(ntdll, "LdrUnregisterDllNotification"));
    HMODULE kept = nullptr;
    g_watch = Watch{self, real, finish, nullptr, unregister};
    const bool watched =
        enroll && unregister &&
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&Notified), &kept) &&
        enroll(0, &Notified, nullptr, &g_watch.cookie) >= 0;
    if (!watched && kept) FreeLibrary(kept);
    FreeLibrary(real);
    if (!watched) finish();
}

}  // namespace recorder
