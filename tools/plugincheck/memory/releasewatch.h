// The blocks a plugin gives back to the platform's allocators through its own
// imports (free, HeapFree, LocalFree, GlobalFree, CoTaskMemFree,
// SysFreeString; the arrays SafeArrayDestroy, SafeArrayDestroyDescriptor and
// VariantClear destroy) during one call of the checker's, and the arrays it
// copies (VariantCopy), so that a copy destroyed twice is named by its value. A text that lies in a
// block freed before the call returned was a temporary; a block of the
// checker's among them was freed by a plugin that does not own it. Watching
// the calls tells both at once and every time, where looking at the heap
// afterwards tells a freed small block only once a new block lands on it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

namespace plugincheck {

struct ReleasedBlock {
    const char* function;  // "free", "HeapFree", ...
    const char* start;     // what the plugin passed (for VariantClear, the value's array)
    size_t size;           // what the block held before, 0 where the allocator does not say
};

// Records the releases made on the constructing thread until destroyed.
// One at a time: a checker call is not nested in another.
class ReleaseWatch {
public:
    explicit ReleaseWatch(HMODULE plugin);
    ~ReleaseWatch();
    ReleaseWatch(const ReleaseWatch&) = delete;
    ReleaseWatch& operator=(const ReleaseWatch&) = delete;

    // Every release so far, in order (at most the first 256 of a call).
    std::vector<ReleasedBlock> Released() const;
    // The release of a block that held `address` and is not allocated again
    // now, or null.
    const ReleasedBlock* FreedHolding(const void* address) const;
    // The first release of a block from `start` up to `end` (exclusive), or null.
    const ReleasedBlock* ReleasedWithin(const void* start, const void* end) const;
    // The array (descriptor) that a VariantCopy made `array` from, or null.
    const void* CopiedFrom(const void* array) const;
};

}  // namespace plugincheck
