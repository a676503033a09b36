// The checker's protocol lines travel from a child to the checker through
// memory both processes map, not through a pipe: under Wine every write to
// a pipe and every read from it is a round trip to the wineserver, which all
// the children of a run share, and a child announces each call and its
// return (a soak two a step). The child appends to the ring; the checker
// drains it whenever it wakes, and wakes at least every kRingPollMs while
// the child runs. A child that crashes loses nothing it wrote: the memory
// is the checker's as well. What the plugin or its runtime writes to
// standard output comes through the pipe, apart, and is never read as a
// protocol line.
//
// The plugin runs in the process that writes the ring and may write over it.
// Neither side trusts the header for anything it copies: each keeps its own
// copy of the ring's size, the checker its own count of what it took, and a
// header that no longer agrees with them marks the ring overwritten.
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
    // Nothing once the header was found overwritten.
    void Drain(std::string& pending);
    // The header's size or taken count is not what the checker set, or more
    // is said to wait than the ring holds: something in the child's process
    // wrote over it.
    bool overwritten() const noexcept { return overwritten_; }

private:
    HANDLE mapping_ = nullptr;
    RingHeader* header_ = nullptr;
    DWORD bytes_ = 0;
    DWORD taken_ = 0;
    bool overwritten_ = false;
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
