// What the process holds, read from outside any module: committed private
// memory, its threads, its windows. For the checks that a plugin leaves
// nothing behind. (Wine answers 0 for the handle, GDI and USER object
// counts of the process, so those are not read here.)
#pragma once

#include <windows.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace plugincheck {

// Bytes of committed private memory in the address space (VirtualQuery).
size_t CommittedPrivateBytes();
std::set<DWORD> ThreadsOfProcess();
// Every window of this process: top-level ones and their descendants.
std::set<HWND> WindowsOfProcess();
std::string ClassNameOf(HWND window);

}  // namespace plugincheck
