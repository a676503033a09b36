#include "hextext.h"

#include <cstdio>

namespace hosttext {

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*lX", digits, static_cast<unsigned long>(value));
    return text;
}

}  // namespace hosttext
