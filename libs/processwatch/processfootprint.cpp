#include "processfootprint.h"

#include "heapusage.h"

namespace processwatch {

namespace {

size_t CommittedPrivateBytes() {
    size_t bytes = 0;
    MEMORY_BASIC_INFORMATION region = {};
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at) break;  // wrapped past the top of the address space
        at = next;
    }
    return bytes;
}

DWORD NextFreeTlsSlot() {
    const DWORD slot = TlsAlloc();
    if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
    return slot;
}

// Both systems hand out the lowest free handle value again after a close.
uintptr_t NextHandle() {
    HANDLE probe = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (probe) CloseHandle(probe);
    return reinterpret_cast<uintptr_t>(probe);
}

}  // namespace

ProcessFootprint CurrentProcessFootprint() {
    // The slot and handle first: they allocate nothing that the walk would see.
    const DWORD slot = NextFreeTlsSlot();
    const uintptr_t handle = NextHandle();
    const size_t committed = CommittedPrivateBytes();
    const size_t heapFree = ProcessHeapBytesFree();
    return {committed, committed - heapFree, slot, handle};
}

}  // namespace processwatch
