#include "loaderwatch.h"

#include <cstdio>

#include "plugincheck/child/groupprotocol.h"
#include "plugincheck/desktop/boxwatch.h"

namespace plugincheck {

namespace {

constexpr DWORD kLookEveryMs = 25;

struct LoaderWatchState {
    HANDLE hostThread = nullptr;
    HANDLE begun = nullptr;  // set when a LoaderCall begins
    volatile LONG inCall = 0;
};

LoaderWatchState watch;

ULONGLONG ProcessorTimeOf(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
    auto ticks = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return ticks(kernel) + ticks(user);
}

[[noreturn]] void EndWaitingInDllMain() {
    char what[112];
    std::snprintf(what, sizeof what, "DllMain waited under the loader lock (no processor time for %lu ms)",
                  static_cast<unsigned long>(kLoaderWaitMs));
    EndChild(what,
             "DllMain runs under the loader lock, which every thread's start and end and every LoadLibrary need: "
             "wait for nothing there (no thread started or ended and waited for, no SendMessage to another thread, "
             "no LoadLibrary, no COM), and start and end threads in DLLCreate and DLLDestroy",
             WAIT_TIMEOUT);
}

// While a call lasts: the host's thread's processor time, looked at every
// kLookEveryMs; unchanged for kLoaderWaitMs, the thread waits. The time is
// counted in this thread's own looks as well as by the clock: when the whole
// process stands still (a debugger stopped it at the load, or a busy machine
// gave it no turn), neither thread runs, and that is no wait of DllMain's.
DWORD WINAPI WatchLoader(void* started) {
    SetEvent(static_cast<HANDLE>(started));
    constexpr int kLooksForAWait = static_cast<int>(kLoaderWaitMs / kLookEveryMs);
    for (;;) {
        WaitForSingleObject(watch.begun, INFINITE);
        ULONGLONG seen = ProcessorTimeOf(watch.hostThread);
        DWORD since = GetTickCount();
        int unchangedLooks = 0;
        while (InterlockedCompareExchange(&watch.inCall, 0, 0) != 0) {
            Sleep(kLookEveryMs);
            ULONGLONG now = ProcessorTimeOf(watch.hostThread);
            // A box of the plugin's that closes waits for the desktop, not for the lock.
            if (now != seen || IsDebuggerPresent() || AnsweredBoxStandsOpen()) {
                seen = now;
                since = GetTickCount();
                unchangedLooks = 0;
            } else if (++unchangedLooks >= kLooksForAWait && GetTickCount() - since >= kLoaderWaitMs &&
                       InterlockedCompareExchange(&watch.inCall, 0, 0) != 0) {
                EndWaitingInDllMain();
            }
        }
    }
}

}  // namespace

void StartLoaderWatch() {
    if (watch.begun != nullptr) return;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &watch.hostThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    watch.begun = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // A new thread runs only after its own start under the loader lock: one
    // still starting when a DllMain takes the lock would wait with it.
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 64 * 1024, &WatchLoader, started, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread != nullptr) {
        WaitForSingleObject(started, INFINITE);
        CloseHandle(thread);
    }
    CloseHandle(started);
}

LoaderCall::LoaderCall() noexcept : start_(GetTickCount()) {
    if (watch.begun == nullptr) return;
    InterlockedExchange(&watch.inCall, 1);
    SetEvent(watch.begun);
}

LoaderCall::~LoaderCall() { InterlockedExchange(&watch.inCall, 0); }

}  // namespace plugincheck
