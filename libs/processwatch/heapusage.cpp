#include "heapusage.h"

#include <windows.h>

#include <vector>

namespace processwatch {
namespace {

// The sum of cbData over the entries of every process heap that `counts`.
template <class Counts>
size_t SumOverProcessHeaps(Counts counts) {
    // The handle list is allocated before the walk, so the walk itself moves nothing.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    size_t bytes = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heap, &entry))
            if (counts(entry)) bytes += entry.cbData;
        HeapUnlock(heap);
    }
    return bytes;
}

}  // namespace

size_t ProcessHeapBytesInUse() {
    return SumOverProcessHeaps([](const PROCESS_HEAP_ENTRY& e) { return (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0; });
}

size_t ProcessHeapBytesFree() {
    // Neither a block in use nor a region or range header (whose cbData is not
    // free space, and whose uncommitted ranges hold no memory).
    return SumOverProcessHeaps([](const PROCESS_HEAP_ENTRY& e) {
        return (e.wFlags & (PROCESS_HEAP_ENTRY_BUSY | PROCESS_HEAP_REGION | PROCESS_HEAP_UNCOMMITTED_RANGE)) == 0;
    });
}

}  // namespace processwatch
