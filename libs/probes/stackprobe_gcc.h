// The GCC i386 form of reading the stack pointer, for tests that check the
// stack comes back level (the probed call itself is stateprobe_gcc.h).
#pragma once

#if !defined(__GNUC__) || !defined(__i386__)
#error "stackprobe_gcc.h is the GCC i386 form of the stack probe"
#endif

#include <cstdint>

namespace stackprobe_gcc {

// ESP where it is read.
inline uint32_t StackPointer() noexcept {
    uint32_t esp;
    __asm__ __volatile__("movl %%esp, %0" : "=r"(esp));
    return esp;
}

}  // namespace stackprobe_gcc
