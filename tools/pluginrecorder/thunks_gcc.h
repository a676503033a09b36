// The recorder's entry points and callbacks as GCC i386 thunks, so that each
// hands its caller back exactly what the callee did: the callee's EAX whole
// and the argument bytes the callee removed, whatever the contract says
// (a plugin that removes the wrong number is forwarded as it is, and the
// host's own checks still see it). A thunk passes the address of its
// caller's argument words to a C++ function,
//
//   uint32_t Forward<Side>(int index, const uint32_t* args, uint32_t* removed)
//
// which records and forwards the call and says how many bytes the callee
// removed; the thunk then returns to its caller removing that many.
#pragma once

#if !defined(__GNUC__) || !defined(__i386__)
#error "thunks_gcc.h is the GCC i386 form of the recorder's thunks"
#endif

#define RECORDER_STRINGIFY_(x) #x
#define RECORDER_STRINGIFY(x) RECORDER_STRINGIFY_(x)

// Defines the stdcall symbol `symbol` (as the linker sees it, e.g.
// _DLLCreate@20) that forwards through `target` with `index`.
#define RECORDER_THUNK(symbol, target, index)                                               \
    __asm__(".text\n\t"                                                                     \
            ".globl " symbol "\n\t"                                                         \
            ".p2align 4\n" symbol ":\n\t"                                                   \
            "leal 4(%esp), %eax\n\t"      /* the caller's first argument word */            \
            "subl $4, %esp\n\t"           /* the removed bytes come back here */            \
            "movl %esp, %ecx\n\t"                                                           \
            "pushl %ecx\n\t"                                                                \
            "pushl %eax\n\t"                                                                \
            "pushl $" RECORDER_STRINGIFY(index) "\n\t"                                      \
            "call " target "\n\t"         /* cdecl: EAX is the callee's EAX */              \
            "addl $12, %esp\n\t"                                                            \
            "popl %ecx\n\t"               /* the bytes the callee removed */                \
            "popl %edx\n\t"               /* the return address */                          \
            "addl %ecx, %esp\n\t"                                                           \
            "jmp *%edx\n\t")
