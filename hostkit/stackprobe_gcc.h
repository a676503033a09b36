// The GCC i386 form of the stack probe: one call with argument words pushed
// exactly as a stdcall caller pushes them, measuring what the callee removes.
#pragma once

#if !defined(__GNUC__) || !defined(__i386__)
#error "stackprobe_gcc.h is the GCC i386 form of the stack probe"
#endif

#include <cstdint>

namespace stackprobe_gcc {

// Pushes words[count-1] .. words[0], calls `fn` through a register and puts
// ESP back. ESP before the pushes stays in EDI, which a stdcall callee keeps.
inline void Call(const void* fn, const uint32_t* words, int count, uint32_t& before, uint32_t& after,
                 uint32_t& eax) noexcept {
    __asm__ __volatile__(
        "movl %%esp, %%edi\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n"
        "1:\n\t"
        "pushl -4(%%esi,%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jnz 1b\n"
        "2:\n\t"
        "call *%%ebx\n\t"
        "movl %%esp, %%ecx\n\t"
        "movl %%edi, %%esp"
        : "=a"(eax), "+c"(count), "=D"(before)
        : "b"(fn), "S"(words)
        : "edx", "memory", "cc");
    after = static_cast<uint32_t>(count);
}

inline uint32_t StackPointer() noexcept {
    uint32_t esp;
    __asm__ __volatile__("movl %%esp, %0" : "=r"(esp));
    return esp;
}

}  // namespace stackprobe_gcc
