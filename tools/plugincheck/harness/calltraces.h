// What a call leaves on the host's thread that its result does not show:
// messages posted to the thread's own queue (no window to go to, so a host's
// loop takes them; WM_QUIT ends it), and how deep the call took the stack.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

namespace plugincheck {

// The stack reserve of a host's main thread; the checker's is the same
// (its link options), so a call that needs more overflows here as it would there.
constexpr size_t kHostStackReserve = 1024 * 1024;

struct CallTraces {
    std::vector<UINT> threadMessages;  // taken off the queue, in their order
    size_t stackUsed = 0;              // bytes below the caller's frame that the call wrote
};

// Takes every message posted to this thread without a window off its queue.
std::vector<UINT> TakeThreadMessages();

// Measures the stack a call writes: the unused stack below the caller is
// painted before the call and looked at after it. Wine commits a thread's
// whole stack at once, so the committed limit tells nothing. One measure
// per thread.
class StackDepth {
public:
    // Paints below `top`, an address in the caller's frame.
    void Arm(const char* top) noexcept;
    // Bytes below `top` written since Arm.
    size_t Used() noexcept;

private:
    const char* bottom_ = nullptr;  // found once: a thread's stack stays where it is
    const char* top_ = nullptr;
    const char* dirtyLow_ = nullptr;  // the lowest word written so far, not painted again yet
};

// "WM_QUIT", "WM_USER+5", "0x0123"
const char* ThreadMessageName(UINT message, char (&buffer)[24]);

}  // namespace plugincheck
