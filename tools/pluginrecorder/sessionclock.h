// The session's clock: microseconds since the load, read from the processor's
// time-stamp counter (a few nanoseconds, where the performance counter is a
// system call under some loaders) with no floating-point instruction, which
// would run under the host's x87 control word. Its rate is measured against
// the performance counter over a millisecond at the start and again, over
// the whole time so far, whenever Refine() is called.
#pragma once

#include <cstdint>

namespace recorder {

class SessionClock {
public:
    void Start() noexcept;
    void Refine() noexcept;
    uint64_t Micros() const noexcept;

private:
    uint64_t counterStart_ = 0, ticksStart_ = 0;
    uint64_t counterFrequency_ = 1;
    uint32_t microsPerTick_ = 0;  // 32.32 fixed point, below one microsecond a tick
};

}  // namespace recorder
