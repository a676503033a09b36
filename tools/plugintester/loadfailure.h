// What the tester says when a button finds nothing to call because the
// library could not be loaded: which file, and the system's reason.
#pragma once

#include <windows.h>

#include <string>

namespace plugintester {

// "Die Bibliothek \"<path>\" konnte nicht geladen werden (Fehler <code>): <the
// system's text for the code>", in the language the system gives it; for a
// 64-bit library kLibraryIs64Bit follows after an empty line.
extern const char* const kLibraryIs64Bit;
std::string LoadFailureText(const std::string& path, DWORD error);

}  // namespace plugintester
