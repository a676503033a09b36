// This module's text heap: the private heap from which this module allocates
// its counted text blocks, and nothing else. Every DLL and EXE that links the
// value routines has a heap of its own, so a block can be traced to the
// module that allocated it, and a module can refuse to free a block that is
// not its own.
#pragma once

#include <windows.h>

#include <cstddef>

// Allocates `bytes` from this module's text heap; throws std::bad_alloc.
void* AllocateTextBlock(size_t bytes);

// Frees a block of this module's text heap. A block that this heap did not
// allocate is left alone (leaked, and counted in RefusedTextBlockFrees):
// freeing another module's block through our heap would corrupt both.
void FreeTextBlock(void* block) noexcept;

// ---- Observation (diagnostics and tests) ------------------------------------

struct TextHeapUsage {
    size_t blocks = 0;  // blocks in use
    size_t bytes = 0;   // bytes in use
};

// The blocks and bytes in use in this module's text heap (a heap walk).
TextHeapUsage CurrentTextHeapUsage() noexcept;

// Frees refused so far because the block was not from this module's heap.
long RefusedTextBlockFrees() noexcept;
