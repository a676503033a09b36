/*
 * The processor's floating-point words in GCC's (and clang's) inline
 * assembly: the only place that spells these instructions for those
 * compilers. Included through <zephyra/fpwords.h>.
 */
#ifndef ZEPHYRA_FPWORDS_GCC_H
#define ZEPHYRA_FPWORDS_GCC_H

#include <stdint.h>

static inline uint16_t KitX87ControlWord(void) {
    uint16_t word;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}

static inline void KitLoadX87ControlWord(uint16_t word) { __asm__ __volatile__("fldcw %0" : : "m"(word)); }

static inline uint16_t KitX87StatusWord(void) {
    uint16_t word;
    __asm__ __volatile__("fnstsw %0" : "=m"(word));
    return word;
}

/* Clears the exception flags without raising what they hold. */
static inline void KitClearX87Exceptions(void) { __asm__ __volatile__("fnclex"); }

/* Empties the register stack, clears the flags and loads the default control
 * word 0x037F: for code resumed after an exception left the x87 mid-work. */
static inline void KitResetX87(void) { __asm__ __volatile__("fninit"); }

static inline uint32_t KitMxcsr(void) {
    uint32_t word;
    __asm__ __volatile__("stmxcsr %0" : "=m"(word));
    return word;
}

static inline void KitLoadMxcsr(uint32_t word) { __asm__ __volatile__("ldmxcsr %0" : : "m"(word)); }

#endif /* ZEPHYRA_FPWORDS_GCC_H */
