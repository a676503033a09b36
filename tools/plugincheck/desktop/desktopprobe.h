// Whether this process can make windows at all: a window station, a desktop
// and, under Wine, a display behind them. Without them a plugin's panel is
// never made, so the rows that show or work it would pass or skip for
// nothing; they fail instead, with what is missing.
#pragma once

#include <string>

namespace plugincheck {

// Empty when a window can be made; else what is missing and how to get it.
std::string MissingDesktop();

}  // namespace plugincheck
