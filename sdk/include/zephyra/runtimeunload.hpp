// What the statically linked C++ and thread runtimes keep for each load of a
// DLL, released when FreeLibrary unloads it, so a host can load and release
// the same plugin all day. Without it every load of a C++ DLL left behind the
// C++ runtime's emergency exception pool (about 20 KB), two handles and a
// thread-local storage slot of the thread runtime; the process has about a
// thousand such slots, and when they are gone the next load ends the host.
#pragma once

#include <windows.h>

// Call from DllMain with its reason and reserved arguments. A DLL that has no
// DllMain of its own gets one from this library that does just this.
//
// On the DLL_PROCESS_DETACH that FreeLibrary causes (reserved is null) the
// release is noted and done after the DLL's static objects are destroyed,
// as the very last step of the unload. At process end (reserved not null)
// nothing is done: other threads are gone and may hold the locks the release
// would need, and the process returns everything anyway.
namespace zephyra {

void ReleaseRuntimeAtUnload(DWORD reason, LPVOID reserved) noexcept;

}  // namespace zephyra
