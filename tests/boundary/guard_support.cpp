#include "guard_support.h"

#include "callguard/sehframe_gcc.h"

namespace boundarytests {

void ReadFrom(uintptr_t address) {
    volatile int* volatile p = reinterpret_cast<volatile int*>(address);
    (void)*p;
}

void WriteTo(uintptr_t address) {
    volatile int* volatile p = reinterpret_cast<volatile int*>(address);
    *p = 1;
}

size_t HeapBusyBytes() {
    HANDLE heaps[64];
    DWORD count = GetProcessHeaps(64, heaps);
    size_t busy = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        HeapLock(heaps[i]);
        // A zeroed entry makes HeapWalk start at the heap's first block; each call then advances
        // it.
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return busy;
}

uintptr_t ChainHeadAddress() { return reinterpret_cast<uintptr_t>(sehframe::ChainHead()); }

}  // namespace boundarytests
