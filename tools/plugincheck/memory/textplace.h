// Where a text a plugin returns lives. The contract wants a text that stays
// valid while the library is loaded: in the plugin's image (a constant) or a
// block that stays allocated. A text on the stack is gone when the call
// returns, one in a freed heap block was a temporary (a std::string that
// ended with the call); both read well once and then hold garbage.
#pragma once

#include <windows.h>

#include <string>

#include "releasewatch.h"

namespace plugincheck {

// Empty for a place that lasts; else what is wrong with it ("a text on the
// stack, ..."). `copied` is what the text held when it was read; `releases`
// what the plugin freed during the call that returned it.
std::string WhyTextPlaceDoesNotLast(const char* text, const std::string& copied, const ReleaseWatch& releases);

}  // namespace plugincheck
