#include "sessionclock.h"

#include <windows.h>

#ifdef _MSC_VER
#include <intrin.h>
#else
#include <x86intrin.h>
#endif

namespace recorder {

namespace {

uint64_t Counter() noexcept {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<uint64_t>(now.QuadPart);
}

}  // namespace

void SessionClock::Start() noexcept {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    counterFrequency_ = static_cast<uint64_t>(frequency.QuadPart);
    counterStart_ = Counter();
    ticksStart_ = __rdtsc();
    while (Counter() - counterStart_ < counterFrequency_ / 1000) {
    }
    Refine();
}

void SessionClock::Refine() noexcept {
    const uint64_t counted = Counter() - counterStart_;
    const uint64_t ticks = __rdtsc() - ticksStart_;
    if (counted == 0 || ticks == 0) return;
    // micros per tick = counted / frequency * 10^6 / ticks, in 32.32; both
    // made smaller alike until micros << 32 fits in 64 bits.
    uint64_t micros = counted * 1000000u / counterFrequency_;
    uint64_t over = ticks;
    while (micros >= (1ull << 31)) {
        micros >>= 1;
        over >>= 1;
    }
    if (over > 0) microsPerTick_ = static_cast<uint32_t>((micros << 32) / over);
}

uint64_t SessionClock::Micros() const noexcept {
    const uint64_t ticks = __rdtsc() - ticksStart_;
    const uint64_t high = ticks >> 32, low = ticks & 0xFFFFFFFFu;
    return high * microsPerTick_ + ((low * microsPerTick_) >> 32);
}

}  // namespace recorder
