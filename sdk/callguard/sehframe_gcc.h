// The x86 structured-exception primitives a guard needs, for GCC, which has
// no __try: the thread's exception chain at FS:[0], RtlUnwind called so that
// the guard's callee-saved registers survive it, and the point in the guard
// that its handler resumes.
#pragma once

#if !defined(__GNUC__) || !defined(__i386__)
#error "sehframe_gcc.h is the GCC i386 form of the structured-exception guard"
#endif

#include <windows.h>

namespace sehframe {

// The head of this thread's exception-registration chain (FS:[0]).
inline EXCEPTION_REGISTRATION_RECORD* ChainHead() noexcept {
    EXCEPTION_REGISTRATION_RECORD* head;
    __asm__ __volatile__("movl %%fs:0, %0" : "=r"(head) : : "memory");
    return head;
}

inline void SetChainHead(EXCEPTION_REGISTRATION_RECORD* head) noexcept {
    __asm__ __volatile__("movl %0, %%fs:0" : : "r"(head) : "memory");
}

// Calls the unwind handlers of every record above `target` on the chain and
// unlinks them, leaving `target` at the head. RtlUnwind restores registers
// from a context of its own; ebx, esi, edi and ebp are saved around it so that
// the handler that calls this finds them as they were.
inline void UnwindTo(EXCEPTION_REGISTRATION_RECORD* target, EXCEPTION_RECORD* record) noexcept {
    void (WINAPI *unwind)(PVOID, PVOID, PEXCEPTION_RECORD, PVOID) = &RtlUnwind;
    __asm__ __volatile__(
        "pushl %%ebp\n\t"
        "pushl %%ebx\n\t"
        "pushl %%esi\n\t"
        "pushl %%edi\n\t"
        "pushl $0\n\t"      // ReturnValue
        "pushl %%ecx\n\t"   // ExceptionRecord
        "pushl $0\n\t"      // TargetIp: RtlUnwind returns to its caller on x86
        "pushl %%eax\n\t"   // TargetFrame
        "call *%%edx\n\t"
        "popl %%edi\n\t"
        "popl %%esi\n\t"
        "popl %%ebx\n\t"
        "popl %%ebp"
        : "+a"(target), "+c"(record), "+d"(unwind)
        :
        : "memory", "cc");
}

// Where a guard resumes after its handler has unwound: __builtin_setjmp's
// buffer of five words. SEHFRAME_MARK_RESUME(point) is 0 when it marks the
// point and 1 when ResumeAt has come back to it; it must stand in the guard
// function itself, whose frame the resumption restores.
struct ResumePoint {
    void* words[5];
};

#define SEHFRAME_MARK_RESUME(point) __builtin_setjmp((point).words)

[[noreturn]] inline void ResumeAt(ResumePoint& point) noexcept { __builtin_longjmp(point.words, 1); }

}  // namespace sehframe
