// Bytes in use in all heaps of the process: every module's allocations (the
// plugin's text heap and runtime heap included), observed from outside
// without any help from the module.
#pragma once

#include <cstddef>

size_t ProcessHeapBytesInUse();
