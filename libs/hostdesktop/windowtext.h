// A window's text as a host reads it, whole whatever its length, and a
// window of the host's thread found by it.
#pragma once

#include <windows.h>

#include <string>

namespace hostdesktop {

std::string WindowTextOf(HWND window);
// The text of a message box: its static with the id 0xFFFF.
std::string MessageBoxTextOf(HWND box);
// The first top-level window of the calling thread whose text is `caption`
// (a plugin's panel after DLLCreate); null when there is none.
HWND ThreadWindowCaptioned(const std::string& caption);

}  // namespace hostdesktop
