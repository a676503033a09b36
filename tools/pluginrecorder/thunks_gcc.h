// The recorder's entry points and callbacks as GCC i386 thunks, so that each
// hands its caller back exactly what the callee did: the callee's EAX whole,
// the argument bytes the callee removed, whatever the contract says (a
// plugin that removes the wrong number is forwarded as it is, and the host's
// own checks still see it), and the registers EBX, ESI, EDI and EBP, the
// direction flag and the x87 and SSE state as the callee left them. A thunk
// keeps a HandBack (forwarding.h) on its stack with the caller's registers
// and passes it and the address of its caller's argument words to a C++
// function,
//
//   uint32_t Forward<Side>(int index, const uint32_t* args, HandBack* back)
//
// which records and forwards the call and fills the HandBack; the thunk then
// loads what the callee left (the x87 and SSE image when the HandBack asks
// for it; otherwise the callee's state is loaded still) and returns to its
// caller removing that many bytes. Nothing after those loads changes them:
// LEA and POP leave the flags alone, and the direction flag is set last.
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
            "subl $556, %esp\n\t"         /* the HandBack */                                 \
            "movl %ebx, 4(%esp)\n\t"      /* the caller's registers, for the callee */      \
            "movl %esi, 8(%esp)\n\t"                                                        \
            "movl %edi, 12(%esp)\n\t"                                                       \
            "movl %ebp, 16(%esp)\n\t"                                                       \
            "movl %esp, %ecx\n\t"                                                           \
            "pushl %ecx\n\t"                                                                \
            "pushl %eax\n\t"                                                                \
            "pushl $" RECORDER_STRINGIFY(index) "\n\t"                                      \
            "call " target "\n\t"         /* cdecl: EAX is the callee's EAX */              \
            "addl $12, %esp\n\t"                                                            \
            "cmpl $0, 24(%esp)\n\t"       /* else still loaded as the callee left it */    \
            "je 2f\n\t"                                                                     \
            "leal 43(%esp), %edx\n\t"     /* the image at its 16-byte boundary */           \
            "andl $-16, %edx\n\t"                                                           \
            "fxrstor (%edx)\n"             /* the x87 and SSE state the callee left */       \
            "2:\n\t"                                                                        \
            "movl 4(%esp), %ebx\n\t"                                                        \
            "movl 8(%esp), %esi\n\t"                                                        \
            "movl 12(%esp), %edi\n\t"                                                       \
            "movl 16(%esp), %ebp\n\t"                                                       \
            "movl 0(%esp), %ecx\n\t"      /* the bytes the callee removed */                \
            "testl $0x400, 20(%esp)\n\t"  /* its direction flag, tested before it is set */ \
            "leal 556(%esp), %esp\n\t"                                                      \
            "popl %edx\n\t"               /* the return address */                          \
            "leal (%esp,%ecx), %esp\n\t"                                                    \
            "jz 1f\n\t"                                                                     \
            "std\n"                                                                         \
            "1:\n\t"                                                                        \
            "jmp *%edx\n\t")
