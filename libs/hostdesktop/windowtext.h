// A window's text as a host reads it, whole whatever its length.
#pragma once

#include <windows.h>

#include <string>

namespace hostdesktop {

std::string WindowTextOf(HWND window);
// The text of a message box: its static with the id 0xFFFF.
std::string MessageBoxTextOf(HWND box);

}  // namespace hostdesktop
