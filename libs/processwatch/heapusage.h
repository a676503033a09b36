// Bytes in use in all of the process's heaps: every module's allocations (a
// plugin's text heap and runtime heap included), observed from outside
// without any help from the module. For heap growth figures over many calls.
#pragma once

#include <cstddef>

namespace processwatch {

size_t ProcessHeapBytesInUse();

// Bytes of the free blocks in all of the process's heaps: committed memory
// that holds nothing yet.
size_t ProcessHeapBytesFree();

}  // namespace processwatch
