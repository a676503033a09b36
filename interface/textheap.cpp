#include "textheap.h"

#include <new>

namespace {

// Constant-initialised, so it stays readable after the object that owns the
// heap has been destroyed at unload.
HANDLE g_textHeap = nullptr;
volatile LONG g_refusedFrees = 0;

TextHeapUsage UsageOf(HANDLE heap) noexcept {
    TextHeapUsage usage;
    if (!heap || !HeapLock(heap)) return usage;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
            ++usage.blocks;
            usage.bytes += entry.cbData;
        }
    }
    HeapUnlock(heap);
    return usage;
}

// The heap is destroyed at unload only when no block is left in it: a static
// object destroyed later than this one may still hold a text and release it
// then, and that release must find its block where it was.
struct TextHeapLifetime {
    TextHeapLifetime() noexcept { g_textHeap = HeapCreate(0, 0, 0); }
    ~TextHeapLifetime() {
        if (g_textHeap && UsageOf(g_textHeap).blocks == 0) {
            HeapDestroy(g_textHeap);
            g_textHeap = nullptr;
        }
    }
};

HANDLE TextHeap() noexcept {
    static TextHeapLifetime lifetime;
    return g_textHeap;
}

}  // namespace

void* AllocateTextBlock(size_t bytes) {
    HANDLE heap = TextHeap();
    void* block = heap ? HeapAlloc(heap, 0, bytes) : nullptr;
    if (!block) throw std::bad_alloc();
    return block;
}

void FreeTextBlock(void* block) noexcept {
    HANDLE heap = TextHeap();
    if (heap && HeapValidate(heap, 0, block)) {
        HeapFree(heap, 0, block);
    } else {
        InterlockedIncrement(&g_refusedFrees);
    }
}

TextHeapUsage CurrentTextHeapUsage() noexcept { return UsageOf(TextHeap()); }

long RefusedTextBlockFrees() noexcept { return g_refusedFrees; }
