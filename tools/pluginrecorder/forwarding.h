// One forwarded call, either way: the argument words pushed exactly as a
// stdcall caller pushes them, the caller's own EBX, ESI, EDI and EBP in the
// registers, the callee's EAX handed back whole, and a watch frame on the
// thread's exception chain that notes a platform exception leaving the
// callee without handling it, so the exception reaches the recorder's
// caller unchanged while the session still says what happened. What the
// callee left of the processor state goes back to the caller as it is
// (HandBack): the recorder shows a host what the plugin did, it repairs nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "probes/stateprobe.h"
#include "sessionfile/sessionlines.h"

namespace recorder {

enum class Side { Plugin, Host };

// What a thunk (thunks_gcc.h) keeps on its own stack for one forwarded call:
// the caller's registers on the way in; on the way out the argument bytes
// the callee removed, the registers, the direction flag and the x87 and SSE
// state it left, which the thunk loads just before it returns.
struct HandBack {
    uint32_t removed;       // 0
    uint32_t registers[4];  // 4: EBX, ESI, EDI, EBP
    uint32_t flags;         // 20: EFLAGS' direction flag (0x400) as the callee left it
    uint32_t loadImage;     // 24: nonzero when the thunk loads the image; else the callee's state is still loaded
    unsigned char room[probes::kStateImageBytes + 16];  // 28: the FXSAVE image at its 16-byte boundary inside
    unsigned char* image() noexcept { return probes::AlignedStateImage(room); }
};
static_assert(offsetof(HandBack, registers) == 4 && offsetof(HandBack, flags) == 20 && offsetof(HandBack, loadImage) == 24 &&
                  offsetof(HandBack, room) == 28 && sizeof(HandBack) == 556,
              "the thunks address HandBack by these offsets");

struct Forwarded {
    session::Returned returned;
    probes::ProcessorState before, after;  // the processor state the callee found and left
};

// Calls `fn` with `words` (first argument first) and the caller's registers
// from `back`, and fills `back` with what the callee left. `name` is written
// on the "raised" line of an exception that leaves it. While a Plugin call
// runs the plugin's code is on the thread (PluginRunning()); a Host call
// clears that until it returns.
Forwarded Forward(const void* fn, const uint32_t* words, int count, const char* name, Side side, HandBack& back) noexcept;

// Whether the plugin's code is running on the thread below the host: a
// window created now is the plugin's.
bool PluginRunning() noexcept;

}  // namespace recorder
