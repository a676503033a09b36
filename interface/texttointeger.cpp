// The text-to-integer conversion of every number field.
#include "conversionerrors.h"
#include "messagevalue.h"

#include <cstdint>

namespace {

int DigitValue(char c, int base) noexcept {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    // 'b' gives 11, a digit in base 16 but -1 in base 10; a character outside the three ranges is
    // still -1 here.
    return digit < base ? digit : -1;
}

// Length of the hexadecimal prefix at `at` ("$", "x", "X", "0x", "0X"), or 0.
size_t HexPrefixLength(const std::string& text, size_t at) noexcept {
    if (at >= text.size()) return 0;
    char c = text[at];
    if (c == '$' || c == 'x' || c == 'X') return 1;
    // A zero without an x after it is no prefix, so "010" is read as decimal 10.
    if (c == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) return 2;
    return 0;
}

}  // namespace

// Takes leading spaces, one sign, a prefix and digits, in that order: "-$10" gives -16, while
// "$-10" and a trailing space fail. On failure result keeps its old value.
bool TryTextToInteger(const std::string& text, int32_t& result) noexcept {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    size_t prefix = HexPrefixLength(text, at);
    int base = prefix ? 16 : 10;
    at += prefix;
    if (at == text.size()) return false;  // no digits

    // The magnitude may reach 2^31 (for "-2147483648"); stop counting beyond.
    constexpr uint64_t kLimit = uint64_t{1} << 31;
    uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        int digit = DigitValue(text[at], base);
        if (digit < 0) return false;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the next multiplication starts from at most 2^31 and cannot
        // overflow 64 bits. "$FFFFFFFF" fails here and does not wrap to -1.
        if (magnitude > kLimit) return false;
    }
    if (!negative && magnitude == kLimit) return false;
    // Negated in 64 bits, since 2^31 itself does not fit an int32_t.
    result = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

int32_t TextToInteger(const std::string& text) {
    int32_t result = 0;
    if (!TryTextToInteger(text, result)) throw NotAnIntegerError(text);
    return result;
}
