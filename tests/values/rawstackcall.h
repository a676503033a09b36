// Calls a stdcall function with argument slots pushed by hand (GCC inline
// assembly, 32-bit x86), so a test controls every byte of the stack image.
#pragma once

#include <cstdint>

namespace valuetests {

// Pushes words[count-1] first and words[0] last (so words[0] lies at the
// lowest address, where the first argument belongs), calls `function` and
// returns the number of argument bytes the callee removed. ESP is restored
// whatever the callee did.
inline uint32_t CallWithSlots(const void* function, const uint32_t* words, uint32_t count) {
    uint32_t pushed = count * 4;
    int32_t espChange;  // ESP after the call minus ESP before the pushes
    __asm__ volatile(
        "movl %%esp, %%esi\n\t"
        "1:\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n\t"
        "pushl -4(%%edx,%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "call *%%ebx\n\t"
        "movl %%esp, %%eax\n\t"
        "subl %%esi, %%eax\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(espChange), "+c"(count), "+d"(words)
        : "b"(function)
        : "esi", "memory", "cc");
    return static_cast<uint32_t>(static_cast<int32_t>(pushed) + espChange);
}

}  // namespace valuetests
