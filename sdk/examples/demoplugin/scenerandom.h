// Random scene names from the library's own pseudo-random sequence. The state
// starts at 0 with every load of the library and is seeded from nothing else,
// so every load gives the same names in the same order.
#pragma once

#include <cstdint>
#include <string>

namespace demoplugin {

// One draw: state = state * 134775813 + 1 (mod 2^32), then the upper 32 bits
// of state * range, a number 0 <= r < range. The first draw after a load is 0.
uint32_t DrawRandom(uint32_t range);

// "Pluginszene - Zufallswert: " followed by one draw below 60000.
std::string RandomSceneName();

}  // namespace demoplugin
