// The x87 control word of this thread, for GCC i386: read when a session
// records the processor state of a host's call, set when a replay restores it.
#pragma once

#if !defined(__GNUC__) || !defined(__i386__)
#error "x87control_gcc.h is the GCC i386 form of the x87 control word"
#endif

namespace session {

inline unsigned ReadControlWord() noexcept {
    unsigned short word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}

inline void LoadControlWord(unsigned word) noexcept {
    unsigned short value = static_cast<unsigned short>(word);
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(value));
}

}  // namespace session
