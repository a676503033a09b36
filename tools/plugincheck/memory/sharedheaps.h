// The heaps a plugin shares with its host: the process heap, and the heap of
// the shared C runtime (msvcrt.dll) where it is loaded, which every MinGW
// plugin's malloc and new draw from. A write past a block's end breaks the
// next block's header there; HeapValidate finds it right after the call that
// did it, before the checker's next allocation trips over it.
#pragma once

namespace plugincheck {

// The name of the first shared heap HeapValidate finds broken ("the process
// heap", "msvcrt.dll's heap"), or null when all are intact. Allocates nothing.
const char* FirstBrokenSharedHeap() noexcept;

// After `call`: a broken shared heap ends the child at once ("heap corrupted
// during <call>"), for nothing the checker does next can trust its memory.
void EndOnBrokenSharedHeap() noexcept;

}  // namespace plugincheck
