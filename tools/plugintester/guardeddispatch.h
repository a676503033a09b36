// The tester's message loop hands each message on under the call guard: a
// plugin's window lives on this loop, and a platform exception from its
// window procedure (under the host's floating-point word, a division by zero
// or a NaN compared) ends in the error box, as one from an entry point does;
// the loop and the tester go on.
#pragma once

#include <windows.h>

namespace plugintester {

void DispatchGuarded(const MSG& msg);

}  // namespace plugintester
