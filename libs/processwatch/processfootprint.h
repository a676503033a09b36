// What a process holds that a library can leave behind when it is unloaded:
// committed private memory, thread-local storage slots and kernel handles,
// each read from outside, with no help from the library. For figures over
// many load and unload cycles of one library in one process.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace processwatch {

struct ProcessFootprint {
    // Committed private pages (a VirtualQuery walk; Wine reports no
    // PrivateUsage). A heap commits them in steps of 64 KB, so a few bytes
    // can move this by a step and a leak can hide below one.
    size_t privateBytes;
    // The same less the free blocks inside the heaps: private memory that
    // holds something, to the byte.
    size_t privateBytesInUse;
    DWORD nextFreeTlsSlot;  // the slot TlsAlloc would hand out next: a leaked slot moves it
    uintptr_t nextHandle;   // the value a new handle gets: a leaked handle moves it
};

ProcessFootprint CurrentProcessFootprint();

}  // namespace processwatch
