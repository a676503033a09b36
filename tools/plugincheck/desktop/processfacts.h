// What the process holds beyond its memory, TLS slots and handles
// (processfootprint.h): its threads and its windows, read from outside any
// module. For the checks that a plugin leaves nothing behind. (Wine answers
// 0 for the GDI and USER object counts of the process, so windows stand for
// the USER objects.)
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace plugincheck {

std::set<DWORD> ThreadsOfProcess();
// Every window of this process: top-level ones and their descendants.
std::set<HWND> WindowsOfProcess();
std::string ClassNameOf(HWND window);

}  // namespace plugincheck
