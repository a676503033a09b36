// Bytes in use in all of the process's heaps (the plugin's own included),
// for the soak's and the benchmark's heap growth figures.
#pragma once

#include <cstddef>

size_t ProcessHeapBytesInUse();
