// Message values of the floating-point, currency and date kinds that a host
// may send, at the edges where code built for masked x87 exceptions raises
// one under a host's word that unmasks them: NaNs, infinities, numbers far
// outside the integer range, denormals, a single, the currency and date
// extremes. Images as a host pushes them: the kinds own nothing.
#pragma once

#include <zephyra/plugininterface.h>

#include <vector>

namespace hostcontract {

struct FloatingValue {
    const char* name;     // "R8 +infinity"
    KitValue image;
    const char* integer;  // its integer form in decimal digits; null: none (the conversion error)
};

const std::vector<FloatingValue>& FloatingValues();

}  // namespace hostcontract
