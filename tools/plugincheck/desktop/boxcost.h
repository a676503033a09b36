// What one message box costs to open and close in this environment. A Wine
// prefix with managed windows (Wine's default) under a display without a
// window manager waits about 2 s for every window that hides, boxes and the
// plugin's own panels alike; a prepared prefix or a window manager takes a
// few milliseconds. The checker measures it once, as it starts, so that a
// slow desktop is reported as the environment's, with its fix, and a call
// that closes windows there is given the time.
#pragma once

#include <string>

namespace plugincheck {

// A box that costs this or more is slow: far above a prepared prefix's few
// milliseconds, far below the wait for a missing window manager.
constexpr long kSlowBoxMs = 500;
// Room for several windows that hide in one call, each waiting about 2 s.
constexpr long kSlowDesktopAllowanceMs = 10000;

// Shows one box of the checker's own on this thread, answered as soon as it
// stands, and returns the milliseconds from the call to its return; -1 when
// no box could be shown (no display).
long MeasureBoxCostMs();

// The report's note on a slow desktop, with the fix; empty when boxes cost
// less than kSlowBoxMs (or could not be measured).
std::string SlowDesktopNote(long boxCostMs);
// The same in short, for the row of a call that hung there.
std::string SlowDesktopHint(long boxCostMs);

// The extra time a call is given on a slow desktop (the checker's answer to
// a box of the plugin's, or a window of its that hides, waits there about
// 2 s); 0 on a fast one.
long SlowDesktopAllowanceMs(long boxCostMs);
constexpr long kBoxCostUnknown = -2;  // still being measured

}  // namespace plugincheck
