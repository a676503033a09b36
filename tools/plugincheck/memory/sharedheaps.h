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

// Right after a call into the plugin, while it is still announced: a broken
// shared heap ends the child at once, and the checker reports "heap
// corrupted during <call>", for nothing the child did next could trust its
// memory.
void EndOnBrokenSharedHeap() noexcept;

}  // namespace plugincheck
