// The floating-point words of the host that the kit's hosts stand in for. A
// 32-bit program built with a VCL toolchain loads the x87 control word
// 0x1332 at start (it reads back as 0x1372, the reserved bit 6 set): invalid
// operation, division by zero and overflow unmasked, 64-bit precision, round
// to nearest. Its MXCSR is the system's default.
#pragma once

#include <zephyra/messagevalue.h>

#include <cstdint>

namespace hostcontract {

constexpr uint16_t kHostX87ControlWordLoaded = 0x1332;
constexpr uint16_t kHostX87ControlWord = 0x1372;  // as it reads back
constexpr uint32_t kHostMxcsr = 0x1F80;

// Clears pending x87 exceptions (the ones the host's word unmasks would fire)
// and loads the host's words for the rest of the thread's life, as such a
// program does at start.
void TakeHostFloatingWords() noexcept;

// The host's words for the time of a scope; the words found before come back
// at its end.
class UnderHostFloatingWords {
public:
    UnderHostFloatingWords() noexcept;
    ~UnderHostFloatingWords();
    UnderHostFloatingWords(const UnderHostFloatingWords&) = delete;
    UnderHostFloatingWords& operator=(const UnderHostFloatingWords&) = delete;

private:
    KitFloatingWords before_;
};

}  // namespace hostcontract
