// The system's own text for an error code, as FormatMessage gives it in the
// user's language or in `language` where the system has that one: for the
// reason a library could not be loaded.
#pragma once

#include <windows.h>

#include <string>

namespace hosttext {

// Without its final line break; a "%1" in it (as in "%1 is not a valid Win32
// application") is replaced by `file`. Empty when the system has no text.
std::string SystemErrorText(DWORD error, const std::string& file, LANGID language = 0);

}  // namespace hosttext
