/* This module's text heap: the private heap from which this module allocates
 * its counted text blocks, and nothing else. Every DLL and EXE that links the
 * value library has a heap of its own, so a block can be traced to the
 * module that allocated it, and a module can refuse to free a block that is
 * not its own. */
#include "textheap.h"

#include <stdlib.h>

/* Constant-initialised, so it stays readable after the module's exit
 * routines have run at unload. */
static HANDLE g_textHeap = NULL;
static volatile LONG g_refusedFrees = 0;

static void UsageOf(HANDLE heap, size_t *blocks, size_t *bytes) {
    PROCESS_HEAP_ENTRY entry;
    *blocks = 0;
    *bytes = 0;
    if (!heap || !HeapLock(heap)) return;
    memset(&entry, 0, sizeof entry);
    while (HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
            ++*blocks;
            *bytes += entry.cbData;
        }
    }
    HeapUnlock(heap);
}

/* The heap is destroyed at unload only when no block is left in it: a static
 * object destroyed later may still hold a text and release it then, and that
 * release must find its block where it was. */
static void DestroyEmptyTextHeap(void) {
    size_t blocks, bytes;
    UsageOf(g_textHeap, &blocks, &bytes);
    if (g_textHeap && blocks == 0) {
        HeapDestroy(g_textHeap);
        g_textHeap = NULL;
    }
}

static HANDLE TextHeap(void) {
    static volatile LONG created = 0;
    if (InterlockedCompareExchange(&created, 1, 0) == 0) {
        g_textHeap = HeapCreate(0, 0, 0);
        atexit(DestroyEmptyTextHeap);
    }
    return g_textHeap;
}

void *KitAllocateTextBlock(size_t bytes) {
    HANDLE heap = TextHeap();
    return heap ? HeapAlloc(heap, 0, bytes) : NULL;
}

void KitFreeTextBlock(KitTextBlockHeader *block) {
    HANDLE heap = TextHeap();
    if (heap && HeapValidate(heap, 0, block)) {
        HeapFree(heap, 0, block);
    } else {
        InterlockedIncrement(&g_refusedFrees);
    }
}

void KitTextHeapUsage(size_t *blocks, size_t *bytes) { UsageOf(TextHeap(), blocks, bytes); }

long KitRefusedTextBlockFrees(void) { return g_refusedFrees; }
