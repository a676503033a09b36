// The soak: a long run of random host calls in random order, drawn from a
// seeded generator so that a run can be repeated exactly. Entry points come
// in any state (before DLLCreate, after DLLDestroy, DLLDestroy twice; a second
// DLLCreate only after DLLDestroy), with
// out-of-range addresses, odd value kinds, garbage in reserved words, names
// without a NUL, key presses on the plugin's panel, and calls back into the
// plugin from inside its callbacks. Calls that open modal boxes (create,
// show, destroy) are drawn rarely, and run once on purpose in the warm-up.
// The heap, the windows and the threads are read after the warm-up and at
// the end, with the plugin's tables in the same state both times
// (soakfigures.h has the rule).
#pragma once

#include "plugincheck/child/groupchild.h"
#include "soakfigures.h"

namespace plugincheck {

SoakFigures RunSoak(const ChildOptions& options);

}  // namespace plugincheck
