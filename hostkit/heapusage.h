// Bytes in use in all of the process's heaps: every module's allocations (a
// plugin's text heap and runtime heap included), observed from outside
// without any help from the module. For heap growth figures over many calls.
#pragma once

#include <cstddef>

namespace hostkit {

size_t ProcessHeapBytesInUse();

}  // namespace hostkit
