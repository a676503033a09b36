// The running program's own file and folder: where a host's open dialog
// starts, where the tester's automatic load and the tests look for the
// libraries beside them, and what the checker starts its children from; and
// the full form of a path the user gave, as the checker reports it.
#pragma once

#include <string>

namespace hosttext {

// The full path of the running program's file (any length).
std::string ProgramPath();

// `path` cut after its last backslash or drive colon ("C:\a\b.exe" gives
// "C:\a\", "C:b.exe" gives "C:"); empty when it has neither.
std::string FolderOf(const std::string& path);

// The folder of the running program's file, ending in a backslash.
std::string ProgramFolder();

// `path` made full against the current folder ("plugin.dll" gives
// "C:\work\plugin.dll"); `path` as it is when the system cannot make it
// full within MAX_PATH characters.
std::string FullPath(const std::string& path);

}  // namespace hosttext
