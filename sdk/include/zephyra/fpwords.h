/*
 * The processor's floating-point words, read and loaded: the x87 control
 * word (exception masks, precision, rounding), the x87 status word (the
 * exception flags) and the SSE control and status register MXCSR. The only
 * place that picks how they are spelled: GCC and clang as inline assembly
 * (fpwords_gcc.h), Microsoft's 32-bit compiler with its inline assembler and
 * intrinsics (below).
 * Used by the host's floating-point step (<zephyra/messagevalue.h>) and by
 * hosts and tests that set or judge a host's word.
 */
#ifndef ZEPHYRA_FPWORDS_H
#define ZEPHYRA_FPWORDS_H

#include <stdint.h>

/* The six x87 exception bits: in the control word set means masked, in the
 * status word set means raised (pending). Invalid operation, denormal,
 * division by zero, overflow, underflow, precision. */
#define KIT_X87_EXCEPTIONS 0x003Fu

#if defined(__GNUC__) || defined(__clang__)
#include "fpwords_gcc.h"
#elif defined(_MSC_VER) && defined(_M_IX86)
#include <xmmintrin.h>

#ifdef __cplusplus
extern "C" {
#endif

static __inline uint16_t KitX87ControlWord(void) {
    uint16_t word;
    __asm fnstcw word
    return word;
}

static __inline void KitLoadX87ControlWord(uint16_t word) { __asm fldcw word }

static __inline uint16_t KitX87StatusWord(void) {
    uint16_t word;
    __asm fnstsw word
    return word;
}

static __inline void KitClearX87Exceptions(void) { __asm fnclex }

static __inline void KitResetX87(void) { __asm fninit }

static __inline uint32_t KitMxcsr(void) { return _mm_getcsr(); }

static __inline void KitLoadMxcsr(uint32_t word) { _mm_setcsr(word); }

#ifdef __cplusplus
}
#endif
#else
#error "the floating-point words are spelled for 32-bit x86 only"
#endif

#endif /* ZEPHYRA_FPWORDS_H */
