// The GCC i386 form of the processor-state probe: one stdcall call with
// sentinel values in EBX, ESI, EDI and EBP, and everything the callee must
// leave as it found it read right after its return, before any instruction
// of ours puts anything back. Only then are the caller's registers, stack,
// exception chain, direction flag and (unless the frame says to leave it)
// floating-point state restored.
#pragma once

#if !defined(__GNUC__) || !defined(__i386__)
#error "stateprobe_gcc.h is the GCC i386 form of the processor-state probe"
#endif

#include <cstddef>
#include <cstdint>

namespace stateprobe_gcc {

// One probed call. The assembly below addresses the fields by the offsets
// checked under the struct; keep both in step.
struct Frame {
    uint32_t callerEbx, callerEsi, callerEdi, callerEbp;  // 0: this side's, put back at the end
    uint32_t callerEsp;                                    // 16: ESP before the arguments
    Frame* previous;                                       // 20: the probed call this one runs inside
    const void* fn;                                        // 24
    const uint32_t* words;                                 // 28: words[0] is the first argument
    uint32_t count;                                        // 32
    uint32_t sentinel[4];                                  // 36: loaded into EBX, ESI, EDI, EBP
    uint32_t flagsBefore, chainBefore;                     // 52: EFLAGS, FS:[0]
    uint32_t eax, edx, ebx, esi, edi, ebp, esp;            // 60: as the callee left them
    uint32_t flagsAfter, chainAfter;                       // 88
    unsigned char* fxBefore;                               // 96: FXSAVE images, 16-byte aligned
    unsigned char* fxAfter;                                // 100
    uint32_t* gapAfter;                                    // 104: the gap's words as the callee left them
    uint32_t restoreFloatingPoint;                         // 108: 0 leaves the callee's x87 and SSE state loaded
};
static_assert(offsetof(Frame, callerEsp) == 16 && offsetof(Frame, previous) == 20 && offsetof(Frame, fn) == 24 &&
                  offsetof(Frame, words) == 28 && offsetof(Frame, count) == 32 && offsetof(Frame, sentinel) == 36 &&
                  offsetof(Frame, flagsBefore) == 52 && offsetof(Frame, chainBefore) == 56 &&
                  offsetof(Frame, eax) == 60 && offsetof(Frame, esp) == 84 && offsetof(Frame, flagsAfter) == 88 &&
                  offsetof(Frame, chainAfter) == 92 && offsetof(Frame, fxBefore) == 96 &&
                  offsetof(Frame, fxAfter) == 100 && offsetof(Frame, gapAfter) == 104 &&
                  offsetof(Frame, restoreFloatingPoint) == 108,
              "the probe's assembly addresses Frame by these offsets");

// The innermost probed call in progress. After its return the callee has left
// no register the probe may trust, so it finds its frame here, at a fixed
// address. A callback the plugin makes may probe a call of its own: each
// frame keeps the one it runs inside and puts it back at its end. One thread
// probes at a time (the host's).
inline Frame* current = nullptr;

// Room between this side's frame and the arguments: a callee that removes
// more bytes than were pushed leaves ESP above them, and the first words the
// probe stores after its return land in this gap, not in the frame. The gap
// is also the caller's stack just above the arguments, which no callee may
// write: it is filled with kCanary before the call and copied to gapAfter
// after it, before anything of this side is pushed.
constexpr int kGapBytes = 64;
constexpr int kGapWords = kGapBytes / 4;
constexpr uint32_t kCanary = 0x5CA7A5CA;

inline void Call(Frame& frame) noexcept {
    Frame* f = &frame;
    __asm__ __volatile__(
        "movl %%ebx, 0(%%eax)\n\t"
        "movl %%esi, 4(%%eax)\n\t"
        "movl %%edi, 8(%%eax)\n\t"
        "movl %%ebp, 12(%%eax)\n\t"
        "movl %c[current], %%ecx\n\t"
        "movl %%ecx, 20(%%eax)\n\t"
        "movl %%eax, %c[current]\n\t"
        "pushfl\n\t"
        "popl 52(%%eax)\n\t"
        "movl %%fs:0, %%ecx\n\t"
        "movl %%ecx, 56(%%eax)\n\t"
        "movl 96(%%eax), %%ecx\n\t"
        "fxsave (%%ecx)\n\t"
        "subl %[gap], %%esp\n\t"
        "movl %%esp, 16(%%eax)\n\t"
        "movl %[gapWords], %%ecx\n"
        "3:\n\t"
        "movl %[canary], -4(%%esp,%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jnz 3b\n\t"
        "movl 32(%%eax), %%ecx\n\t"
        "movl 28(%%eax), %%edx\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n"
        "1:\n\t"
        "pushl -4(%%edx,%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jnz 1b\n"
        "2:\n\t"
        "movl 36(%%eax), %%ebx\n\t"
        "movl 40(%%eax), %%esi\n\t"
        "movl 44(%%eax), %%edi\n\t"
        "movl 48(%%eax), %%ebp\n\t"
        "call *24(%%eax)\n\t"
        // Read first, with the flags and EAX parked on the callee's stack.
        "pushfl\n\t"
        "pushl %%eax\n\t"
        "movl %c[current], %%eax\n\t"
        "popl 60(%%eax)\n\t"
        "popl 88(%%eax)\n\t"
        "movl %%edx, 64(%%eax)\n\t"
        "movl %%ebx, 68(%%eax)\n\t"
        "movl %%esi, 72(%%eax)\n\t"
        "movl %%edi, 76(%%eax)\n\t"
        "movl %%ebp, 80(%%eax)\n\t"
        "movl %%esp, 84(%%eax)\n\t"
        "movl %%fs:0, %%ecx\n\t"
        "movl %%ecx, 92(%%eax)\n\t"
        "movl 100(%%eax), %%ecx\n\t"
        "fxsave (%%ecx)\n\t"
        // The gap as the callee left it; EBX and ESI are put back below.
        "movl 104(%%eax), %%edx\n\t"
        "movl 16(%%eax), %%ebx\n\t"
        "movl %[gapWords], %%ecx\n"
        "4:\n\t"
        "movl -4(%%ebx,%%ecx,4), %%esi\n\t"
        "movl %%esi, -4(%%edx,%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jnz 4b\n\t"
        // Then put back what this side relies on.
        "cld\n\t"
        "cmpl $0, 108(%%eax)\n\t"
        "je 3f\n\t"
        "movl 96(%%eax), %%ecx\n\t"
        "fxrstor (%%ecx)\n"
        "3:\n\t"
        "movl 56(%%eax), %%ecx\n\t"
        "movl %%ecx, %%fs:0\n\t"
        "movl 20(%%eax), %%ecx\n\t"
        "movl %%ecx, %c[current]\n\t"
        "movl 16(%%eax), %%esp\n\t"
        "addl %[gap], %%esp\n\t"
        "movl 0(%%eax), %%ebx\n\t"
        "movl 4(%%eax), %%esi\n\t"
        "movl 8(%%eax), %%edi\n\t"
        "movl 12(%%eax), %%ebp"
        : "+a"(f)
        : [current] "i"(&current), [gap] "i"(kGapBytes), [gapWords] "i"(kGapWords), [canary] "i"(kCanary)
        : "ecx", "edx", "memory", "cc");
}

// Loads an FXSAVE image (16-byte aligned) into the x87 and SSE state.
inline void LoadFloatingPoint(const unsigned char* image) noexcept {
    __asm__ __volatile__("fxrstor (%0)" : : "r"(image) : "memory");
}

}  // namespace stateprobe_gcc
