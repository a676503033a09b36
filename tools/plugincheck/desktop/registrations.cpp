#include "registrations.h"

#include <algorithm>
#include <mutex>

#include "plugincheck/harness/importredirect.h"

namespace plugincheck {

namespace {

struct Registration {
    void* handle;
    std::string what;          // "a message hook (WH_GETMESSAGE, SetWindowsHookExA)"
    const char* removedBy;     // the function that takes it back
    bool (*remove)(void* handle);
};

std::mutex liveLock;
std::vector<Registration> live;
std::vector<std::string> leftAtLastUnload;

void Add(void* handle, std::string what, const char* removedBy, bool (*remove)(void*)) {
    if (handle == nullptr) return;
    std::lock_guard<std::mutex> hold(liveLock);
    live.push_back({handle, std::move(what), removedBy, remove});
}

void Forget(void* handle) {
    std::lock_guard<std::mutex> hold(liveLock);
    live.erase(std::remove_if(live.begin(), live.end(), [&](const Registration& r) { return r.handle == handle; }),
               live.end());
}

std::string HookName(int id) {
    switch (id) {
    case WH_GETMESSAGE: return "WH_GETMESSAGE";
    case WH_CALLWNDPROC: return "WH_CALLWNDPROC";
    case WH_CALLWNDPROCRET: return "WH_CALLWNDPROCRET";
    case WH_CBT: return "WH_CBT";
    case WH_KEYBOARD: return "WH_KEYBOARD";
    case WH_MOUSE: return "WH_MOUSE";
    case WH_MSGFILTER: return "WH_MSGFILTER";
    default: return "hook type " + std::to_string(id);
    }
}

// The platform's functions, as the plugin's imports had them bound.
decltype(&SetWindowsHookExA) realHookA = &SetWindowsHookExA;
decltype(&SetWindowsHookExW) realHookW = &SetWindowsHookExW;
decltype(&UnhookWindowsHookEx) realUnhook = &UnhookWindowsHookEx;
decltype(&AddVectoredExceptionHandler) realAddException = &AddVectoredExceptionHandler;
decltype(&RemoveVectoredExceptionHandler) realRemoveException = &RemoveVectoredExceptionHandler;
decltype(&AddVectoredContinueHandler) realAddContinue = &AddVectoredContinueHandler;
decltype(&RemoveVectoredContinueHandler) realRemoveContinue = &RemoveVectoredContinueHandler;

bool Unhook(void* handle) { return realUnhook(static_cast<HHOOK>(handle)) != FALSE; }
bool RemoveException(void* handle) { return realRemoveException(handle) != 0; }
bool RemoveContinue(void* handle) { return realRemoveContinue(handle) != 0; }

// What every watched adding and removing function does around the platform's.
HHOOK Hooked(decltype(realHookA) real, const char* function, int id, HOOKPROC proc, HINSTANCE module, DWORD thread) {
    HHOOK hook = real(id, proc, module, thread);
    Add(hook, "a message hook (" + HookName(id) + ", " + function + ")", "UnhookWindowsHookEx", &Unhook);
    return hook;
}
PVOID Handled(decltype(realAddException) real, const char* what, const char* removedBy, bool (*remove)(void*),
              ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
    PVOID handle = real(first, handler);
    Add(handle, what, removedBy, remove);
    return handle;
}
template <class Handle, class Result>
Result Removed(Result(WINAPI* real)(Handle), Handle handle) {
    Forget(handle);
    return real(handle);
}

HHOOK WINAPI WatchedHookA(int id, HOOKPROC proc, HINSTANCE module, DWORD thread) {
    return Hooked(realHookA, "SetWindowsHookExA", id, proc, module, thread);
}
HHOOK WINAPI WatchedHookW(int id, HOOKPROC proc, HINSTANCE module, DWORD thread) {
    return Hooked(realHookW, "SetWindowsHookExW", id, proc, module, thread);
}
BOOL WINAPI WatchedUnhook(HHOOK hook) { return Removed(realUnhook, hook); }
PVOID WINAPI WatchedAddException(ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
    return Handled(realAddException, "a vectored exception handler (AddVectoredExceptionHandler)",
                   "RemoveVectoredExceptionHandler", &RemoveException, first, handler);
}
ULONG WINAPI WatchedRemoveException(PVOID handle) { return Removed(realRemoveException, handle); }
PVOID WINAPI WatchedAddContinue(ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
    return Handled(realAddContinue, "a vectored continue handler (AddVectoredContinueHandler)",
                   "RemoveVectoredContinueHandler", &RemoveContinue, first, handler);
}
ULONG WINAPI WatchedRemoveContinue(PVOID handle) { return Removed(realRemoveContinue, handle); }

}  // namespace

void WatchRegistrations(HMODULE module) {
    RedirectImportTo(module, "SetWindowsHookExA", &WatchedHookA, realHookA);
    RedirectImportTo(module, "SetWindowsHookExW", &WatchedHookW, realHookW);
    RedirectImportTo(module, "UnhookWindowsHookEx", &WatchedUnhook, realUnhook);
    RedirectImportTo(module, "AddVectoredExceptionHandler", &WatchedAddException, realAddException);
    RedirectImportTo(module, "RemoveVectoredExceptionHandler", &WatchedRemoveException, realRemoveException);
    RedirectImportTo(module, "AddVectoredContinueHandler", &WatchedAddContinue, realAddContinue);
    RedirectImportTo(module, "RemoveVectoredContinueHandler", &WatchedRemoveContinue, realRemoveContinue);
}

void TakeLeftRegistrations() {
    std::vector<Registration> left;
    {
        std::lock_guard<std::mutex> hold(liveLock);
        left.swap(live);
    }
    leftAtLastUnload.clear();
    for (const Registration& r : left) {
        r.remove(r.handle);
        leftAtLastUnload.push_back(r.what + ": " + r.removedBy + " it at DLLDestroy");
    }
}

const std::vector<std::string>& LeftAtLastUnload() { return leftAtLastUnload; }

}  // namespace plugincheck
