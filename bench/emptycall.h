#pragma once

#include <zephyra/plugininterface.h>

namespace bench {

// Does nothing, in a translation unit of its own so that the compiler cannot
// see through the call: the baseline against which a routine's cost is read.
void EmptyCall(KitValue& value);

}  // namespace bench
