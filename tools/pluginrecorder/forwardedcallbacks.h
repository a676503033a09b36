// The five callbacks the recorder hands the real plugin in DLLCreate: each
// writes its call, forwards it to the host's own callback with the same
// words and writes the answer.
#pragma once

#include <cstdint>

namespace recorder {

// Keeps the host's five callbacks from DLLCreate's argument words and puts
// the recorder's in their place (a null stays null: the plugin sees what
// the host gave).
void HandOverCallbacks(uint32_t* words) noexcept;

}  // namespace recorder
