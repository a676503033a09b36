#include "heapholding.h"

namespace plugincheck {

HANDLE HeapHolding(const void* address) {
    // On the stack: asked while the plugin's frees are watched, it frees nothing itself.
    HANDLE heaps[64];
    DWORD count = GetProcessHeaps(64, heaps);
    if (count > 64) return nullptr;
    const BYTE* at = static_cast<const BYTE*>(address);
    HANDLE holding = nullptr;
    for (DWORD i = 0; i < count && holding == nullptr; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (holding == nullptr && HeapWalk(heaps[i], &entry))
            if ((entry.wFlags & PROCESS_HEAP_REGION) != 0 && at >= static_cast<const BYTE*>(entry.lpData) &&
                at < static_cast<const BYTE*>(entry.Region.lpLastBlock))
                holding = heaps[i];
        HeapUnlock(heaps[i]);
    }
    return holding;
}

}  // namespace plugincheck
