// What the tester says when a button finds nothing to call because the
// library could not be loaded: which file, and the system's reason.
#pragma once

#include <windows.h>

#include <string>

namespace plugintester {

// "Die Bibliothek \"<path>\" konnte nicht geladen werden (Fehler <code>): <the
// system's text for the code>", in the language the system gives it.
std::string LoadFailureText(const std::string& path, DWORD error);

}  // namespace plugintester
