// Numbers as a reader of the checker's figures and the tests' messages sees
// them: "0x" and upper-case hexadecimal digits.
#pragma once

#include <cstdint>
#include <string>

namespace hosttext {

// "0x" and at least `digits` upper-case digits, zero-padded: Hex(0x14C, 4)
// is "0x014C".
std::string Hex(uint32_t value, int digits);

}  // namespace hosttext
