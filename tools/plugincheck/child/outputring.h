// The checker's protocol lines travel from a child to the checker through
// memory both processes map, not through a pipe: under Wine every write to
// a pipe and every read from it is a round trip to the wineserver, which all
// the children of a run share, and a child announces each call and its
// return (a soak two a step). The child appends to the ring; the checker
// drains it whenever it wakes, and wakes at least every kRingPollMs while
// the child runs. A child that crashes loses nothing it wrote: the memory
// is the checker's as well. What the plugin or its runtime writes to
// standard output still comes through the pipe.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace plugincheck {

// The longest the checker leaves a running child's ring undrained: a call's
// start and return reach the watchdog at most this late, which only ever
// makes a call look shorter than it was.
constexpr DWORD kRingPollMs = 50;

// Big enough for a soak's lines between two drains many times over; a
// child that fills it waits for the checker to drain it.
constexpr DWORD kRingBytes = 1u << 20;

struct RingHeader;

// The checker's side: one ring per child process.
class OutputRing {
public:
    OutputRing() = default;
    ~OutputRing();
    OutputRing(const OutputRing&) = delete;
    OutputRing& operator=(const OutputRing&) = delete;

    // Makes the ring (`bytes` a power of two) behind an inheritable handle;
    // false, with the failing call in `error`, when it cannot be made.
    bool Create(std::string& error, DWORD bytes = kRingBytes);
    // The value of the child's --output-ring option.
    std::string HandleArgument() const;
    // Appends to `pending` what the child has written since the last drain.
    void Drain(std::string& pending);

private:
    HANDLE mapping_ = nullptr;
    RingHeader* header_ = nullptr;
};

// The child's side. From a successful call on, WriteToRing writes into the
// ring behind the handle that the checker's --output-ring gave.
bool AttachOutputRing(const std::string& handleArgument);
// Back to standard output; the ring's view is unmapped.
void DetachOutputRing();

// Appends the bytes to the attached ring, waiting while it is full; false,
// and nothing written, when no ring is attached. Allocates nothing, so an
// exception filter may call it; one thread writes at a time.
bool WriteToRing(const char* bytes, size_t length) noexcept;

}  // namespace plugincheck
