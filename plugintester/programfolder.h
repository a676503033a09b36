// The folder the tester runs from: where the open dialog starts and where the
// automatic load looks for a library named as second argument.
#pragma once

#include <string>

// `path` cut after its last backslash or drive colon ("C:\a\b.exe" gives
// "C:\a\", "C:b.exe" gives "C:"); empty when it has neither.
std::string FolderOf(const std::string& path);

// The folder of the running program's file, ending in a backslash.
std::string ProgramFolder();
