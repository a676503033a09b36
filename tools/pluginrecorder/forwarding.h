// One forwarded call, either way: the argument words pushed exactly as a
// stdcall caller pushes them, the callee's EAX handed back whole, and a watch
// frame on the thread's exception chain that notes a platform exception
// leaving the callee without handling it, so the exception reaches the
// recorder's caller unchanged while the session still says what happened.
#pragma once

#include <cstdint>

#include "sessionfile/sessionlines.h"

namespace recorder {

enum class Side { Plugin, Host };

using Forwarded = session::Returned;

// Calls `fn` with `words` (first argument first). `name` is written on the
// "raised" line of an exception that leaves it. While a Plugin call runs the
// plugin's code is on the thread (PluginRunning()); a Host call clears that
// until it returns.
Forwarded Forward(const void* fn, const uint32_t* words, int count, const char* name, Side side) noexcept;

// Whether the plugin's code is running on the thread below the host: a
// window created now is the plugin's.
bool PluginRunning() noexcept;

}  // namespace recorder
