#include "outputring.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plugincheck {

// At the start of the mapping; the bytes follow it. The counters count every
// byte ever written and taken, modulo 2^32: their difference is what waits
// in the ring, and the ring's size, a power of two, divides 2^32.
struct RingHeader {
    volatile LONG written;  // only the child moves it, after the bytes are in place
    volatile LONG taken;    // only the checker moves it, after it copied the bytes out
    volatile LONG writing;  // 1 while a thread of the child writes
    DWORD bytes;
};

namespace {

constexpr DWORD kRingDataOffset = 64;

char* RingData(RingHeader* header) { return reinterpret_cast<char*>(header) + kRingDataOffset; }

DWORD LoadCount(volatile LONG& count) { return static_cast<DWORD>(InterlockedCompareExchange(&count, 0, 0)); }

// A thread that faulted while it held the ring (its exception filter then
// writes the fault's line) must not wait for itself: the wait is bounded.
constexpr DWORD kRingLockWaitMs = 1000;
// A checker that stopped draining has ended, or ends this child soon.
constexpr DWORD kRingFullWaitMs = 60000;

RingHeader* attached = nullptr;
DWORD attachedBytes = 0;  // the child's own copy of the size, read before the plugin loads

}  // namespace

OutputRing::~OutputRing() {
    if (header_ != nullptr) UnmapViewOfFile(header_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
}

bool OutputRing::Create(std::string& error, DWORD bytes) {
    if (bytes == 0 || (bytes & (bytes - 1)) != 0) {
        error = "the output ring's size must be a power of two";
        return false;
    }
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, &inherit, PAGE_READWRITE, 0, kRingDataOffset + bytes, nullptr);
    if (mapping_ != nullptr) header_ = static_cast<RingHeader*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
    if (header_ == nullptr) {
        error = "the output ring could not be made (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    header_->bytes = bytes;  // the mapping starts zeroed: both counters at 0
    bytes_ = bytes;
    return true;
}

std::string OutputRing::HandleArgument() const {
    return std::to_string(static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(mapping_)));
}

void OutputRing::Drain(std::string& pending) {
    if (header_ == nullptr || overwritten_) return;
    const DWORD written = LoadCount(header_->written);
    const DWORD waiting = written - taken_;
    if (header_->bytes != bytes_ || LoadCount(header_->taken) != taken_ || waiting > bytes_) {
        overwritten_ = true;
        return;
    }
    if (waiting == 0) return;
    const DWORD at = taken_ & (bytes_ - 1);
    const DWORD first = std::min(waiting, bytes_ - at);
    pending.append(RingData(header_) + at, first);
    pending.append(RingData(header_), waiting - first);
    taken_ = written;
    InterlockedExchange(&header_->taken, static_cast<LONG>(written));
}

bool AttachOutputRing(const std::string& handleArgument) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(handleArgument.c_str(), &end, 10);
    if (end == handleArgument.c_str() || *end != '\0') return false;
    void* view = MapViewOfFile(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(value)), FILE_MAP_WRITE, 0, 0, 0);
    if (view == nullptr) return false;
    // The size the header gives, if the view holds that much and it is one
    // the checker can make: every write is bounded by it from now on.
    MEMORY_BASIC_INFORMATION region = {};
    const DWORD bytes = static_cast<RingHeader*>(view)->bytes;
    if (VirtualQuery(view, &region, sizeof region) == 0 || bytes == 0 || (bytes & (bytes - 1)) != 0 ||
        bytes > region.RegionSize - kRingDataOffset) {
        UnmapViewOfFile(view);
        return false;
    }
    attachedBytes = bytes;
    attached = static_cast<RingHeader*>(view);
    return true;
}

void DetachOutputRing() {
    RingHeader* ring = attached;
    attached = nullptr;
    if (ring != nullptr) UnmapViewOfFile(ring);
}

bool WriteToRing(const char* bytes, size_t length) noexcept {
    RingHeader* ring = attached;
    if (ring == nullptr) return false;
    const DWORD lockStart = GetTickCount();
    while (InterlockedCompareExchange(&ring->writing, 1, 0) != 0) {
        if (GetTickCount() - lockStart > kRingLockWaitMs) return true;
        Sleep(0);
    }
    bool full = false;
    DWORD fullSince = 0;
    size_t done = 0;
    while (done < length) {
        const DWORD written = static_cast<DWORD>(ring->written);
        const DWORD waiting = written - LoadCount(ring->taken);
        const DWORD space = waiting > attachedBytes ? 0 : attachedBytes - waiting;
        if (space == 0) {
            const DWORD now = GetTickCount();
            if (!full) fullSince = now;
            full = true;
            if (now - fullSince > kRingFullWaitMs) break;
            Sleep(1);
            continue;
        }
        full = false;
        const DWORD count = static_cast<DWORD>(std::min<size_t>(space, length - done));
        const DWORD at = written & (attachedBytes - 1);
        const DWORD first = std::min(count, attachedBytes - at);
        std::memcpy(RingData(ring) + at, bytes + done, first);
        std::memcpy(RingData(ring), bytes + done + first, count - first);
        InterlockedExchangeAdd(&ring->written, static_cast<LONG>(count));  // the bytes, then their count
        done += count;
    }
    InterlockedExchange(&ring->writing, 0);
    return true;
}

}  // namespace plugincheck
