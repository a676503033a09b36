#include "scenerandom.h"

namespace demoplugin {

namespace {
uint32_t state = 0;  // per loaded library, on the user-interface thread only
}

uint32_t DrawRandom(uint32_t range) {
    state = state * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(state) * range) >> 32);
}

std::string RandomSceneName() {
    return "Pluginszene - Zufallswert: " + std::to_string(DrawRandom(60000));
}

}  // namespace demoplugin
