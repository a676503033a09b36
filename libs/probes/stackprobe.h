// The stack probe: calls a function with argument words pushed exactly as a
// stdcall caller pushes them and tells how many bytes the callee removed from
// the stack, and what it left in EAX (so a boolean result can be read from AL
// alone). Nothing of the call depends on the function's declared type: the
// probe sees the callee as the machine does. It is the processor-state probe
// (stateprobe.h) read for these two figures; a call's whole state is there.
#pragma once

#include <oaidl.h>  // VARIANT: a message value is four words

#include <cstdint>
#include <cstring>

#include "stackprobe_gcc.h"
#include "stateprobe.h"

namespace probes {

struct ProbeResult {
    int bytesRemoved;  // what the callee took off the stack; stdcall: 4 per word
    uint32_t eax;
};

// Calls `fn` with `count` words, words[0] being the first argument (lowest
// address). The stack is put back whatever the callee removed.
inline ProbeResult ProbeStdcall(const void* fn, const uint32_t* words, int count) noexcept {
    StateProbe probe = ProbeStdcallState(fn, words, count);
    return ProbeResult{probe.bytesRemoved, probe.eax};
}

// The argument list of one probed call, first argument first.
class StackImage {
public:
    static constexpr int kMaxWords = 16;

    StackImage& Word(uint32_t word) noexcept {
        if (count_ < kMaxWords) words_[count_++] = word;
        return *this;
    }
    StackImage& Int(int32_t value) noexcept { return Word(static_cast<uint32_t>(value)); }
    StackImage& Pointer(const void* address) noexcept {
        return Word(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)));
    }
    // A 16-byte value by value: its four words in memory order.
    StackImage& Value(const VARIANT& value) noexcept {
        uint32_t words[4];
        static_assert(sizeof words == sizeof(VARIANT), "a message value is four words");
        std::memcpy(words, &value, sizeof words);
        for (uint32_t w : words) Word(w);
        return *this;
    }

    int count() const noexcept { return count_; }
    ProbeResult Call(const void* fn) const noexcept { return ProbeStdcall(fn, words_, count_); }
    StateProbe ProbeState(const void* fn) const noexcept { return ProbeStdcallState(fn, words_, count_); }

private:
    uint32_t words_[kMaxWords] = {};
    int count_ = 0;
};

// ESP at the point of the call: for tests that check the stack comes back level.
inline uint32_t CurrentStackPointer() noexcept { return stackprobe_gcc::StackPointer(); }

}  // namespace probes
