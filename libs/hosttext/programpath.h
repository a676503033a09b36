// The running program's own file and folder: where a host's open dialog
// starts, where the tester's automatic load and the tests look for the
// libraries beside them, and what the checker starts its children from.
#pragma once

#include <string>

namespace hostkit {

// The full path of the running program's file (any length).
std::string ProgramPath();

// `path` cut after its last backslash or drive colon ("C:\a\b.exe" gives
// "C:\a\", "C:b.exe" gives "C:"); empty when it has neither.
std::string FolderOf(const std::string& path);

// The folder of the running program's file, ending in a backslash.
std::string ProgramFolder();

}  // namespace hostkit
