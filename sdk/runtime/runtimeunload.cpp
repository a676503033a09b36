#include <zephyra/runtimeunload.hpp>

#if defined(__MINGW32__)

#include "runtimeunload_gcc.h"

#include <pthread.h>

namespace {

DWORD NextFreeTlsSlot() noexcept {
    const DWORD slot = TlsAlloc();
    if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
    return slot;
}

// The slot that was free when the loader began to attach this DLL. The
// thread runtime takes the first free slot in its own callback, which the
// loader runs right after this one.
DWORD g_firstFreeSlotAtAttach = TLS_OUT_OF_INDEXES;
bool g_unloadedByFreeLibrary = false;

void NTAPI NoteFirstFreeSlot(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_firstFreeSlotAtAttach = NextFreeTlsSlot();
}
KIT_EARLY_TLS_CALLBACK(kNoteFirstFreeSlot, NoteFirstFreeSlot);

BYTE* ThisImage() noexcept {
    MEMORY_BASIC_INFORMATION region = {};
    VirtualQuery(reinterpret_cast<const void*>(&ThisImage), &region, sizeof region);
    return static_cast<BYTE*>(region.AllocationBase);
}

// Runs this image's TLS callbacks for the calling thread as the loader does
// when a thread ends: the thread runtime then closes the two handles it keeps
// for the thread and runs the destructors of its keys (the C++ runtime's
// per-thread exception state among them). The thread never runs code of this
// image again.
void DetachThisThread() noexcept {
    BYTE* image = ThisImage();
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
    if (entry.Size == 0) return;
    const auto* tls = reinterpret_cast<const IMAGE_TLS_DIRECTORY*>(image + entry.VirtualAddress);
    for (auto* callback = reinterpret_cast<PIMAGE_TLS_CALLBACK*>(tls->AddressOfCallBacks); callback && *callback;
         ++callback)
        (*callback)(image, DLL_THREAD_DETACH, nullptr);
}

// Constructed before, and so destroyed after, every other static object of
// the DLL: the release is the last thing the unload does.
class RuntimeRelease {
public:
    RuntimeRelease() noexcept {
        // The thread runtime keeps its block for this thread in its slot once
        // asked for the thread: a slot that another thread took meanwhile
        // holds nothing for this one and is never mistaken for it.
        pthread_self();
        if (g_firstFreeSlotAtAttach != TLS_OUT_OF_INDEXES && NextFreeTlsSlot() != g_firstFreeSlotAtAttach &&
            TlsGetValue(g_firstFreeSlotAtAttach) != nullptr)
            runtimeSlot_ = g_firstFreeSlotAtAttach;
    }
    ~RuntimeRelease() {
        if (!g_unloadedByFreeLibrary) return;
        zephyra::FreeCppRuntimePool();
        DetachThisThread();
        if (runtimeSlot_ != TLS_OUT_OF_INDEXES) TlsFree(runtimeSlot_);
    }
    RuntimeRelease(const RuntimeRelease&) = delete;
    RuntimeRelease& operator=(const RuntimeRelease&) = delete;

private:
    DWORD runtimeSlot_ = TLS_OUT_OF_INDEXES;
};

KIT_CONSTRUCTED_FIRST RuntimeRelease g_runtimeRelease;

}  // namespace

void zephyra::ReleaseRuntimeAtUnload(DWORD reason, LPVOID reserved) noexcept {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) g_unloadedByFreeLibrary = true;
}

#else

// The release above is for MinGW-w64's static runtimes; a build with another
// compiler has none of them.
void zephyra::ReleaseRuntimeAtUnload(DWORD, LPVOID) noexcept {}

#endif
