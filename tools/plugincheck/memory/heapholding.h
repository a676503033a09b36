// Which of the process's heaps an address lies in.
#pragma once

#include <windows.h>

namespace plugincheck {

// The heap of the process whose regions hold the address, or null (the
// address is in no heap, or in a block too large for a region).
HANDLE HeapHolding(const void* address);

}  // namespace plugincheck
