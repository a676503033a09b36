#include "channels.h"

#include <cstring>

namespace demoplugin {

namespace {

constexpr size_t kNameWindow = KIT_NAME_BLOCK_SIZE - 1;  // the bytes after the count byte

// The index of the first zero byte of a word read from memory (the byte at
// the lowest address is the least significant one on x86), or 4 when there
// is none. Without a branch per byte: the lowest bit of `zeros` marks the
// first zero byte exactly (borrows only ever mark bytes above it), and the
// multiplication turns its position 7, 15, 23 or 31 into 0 to 3.
size_t FirstZeroByte(uint32_t word) noexcept {
    const uint32_t zeros = (word - 0x01010101u) & ~word & 0x80808080u;
    if (zeros == 0) return 4;
    const uint32_t lowest = zeros & (0u - zeros);
    return ((lowest >> 7) * 0x00010203u) >> 24;
}

// Copies the characters at `from` up to the first NUL, at most kNameWindow
// of them, into `to` (room for kNameWindow) and returns their number. A word
// at a time, as a usual name is a few words: each word is read at an address
// that is a multiple of 4, so it lies in one page with the bytes before the
// NUL and is readable even when the caller's block ends at the NUL; the bytes
// after the NUL that come with it are stored beyond the name and never used.
// No word reaches past the 256 bytes of the block.
size_t CopyName(const unsigned char* from, char* to) noexcept {
    size_t count = 0;
    while ((reinterpret_cast<uintptr_t>(from + count) & 3) != 0) {  // at most 3 bytes
        if (from[count] == 0) return count;
        to[count] = static_cast<char>(from[count]);
        ++count;
    }
    for (; count + 4 <= kNameWindow; count += 4) {
        uint32_t word;
        std::memcpy(&word, from + count, 4);
        std::memcpy(to + count, &word, 4);
        const size_t zero = FirstZeroByte(word);
        if (zero < 4) return count + zero;
    }
    while (count < kNameWindow && from[count] != 0) {  // the last 0 to 3 bytes
        to[count] = static_cast<char>(from[count]);
        ++count;
    }
    return count;
}

}  // namespace

void ChannelName::Assign(const KitNameBlock* name) noexcept {
    const bool empty = name == nullptr || name->bytes[0] == 0;
    length = static_cast<uint8_t>(empty ? 0 : CopyName(name->bytes + 1, chars));
}

}  // namespace demoplugin
