/* The text-to-integer conversion of every number field. */
#include "failures.h"

static int DigitValue(char c, int base) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

/* Length of the hexadecimal prefix at `at` ("$", "x", "X", "0x", "0X"), or 0. */
static size_t HexPrefixLength(const char *chars, size_t length, size_t at) {
    char c;
    if (at >= length) return 0;
    c = chars[at];
    if (c == '$' || c == 'x' || c == 'X') return 1;
    if (c == '0' && at + 1 < length && (chars[at + 1] == 'x' || chars[at + 1] == 'X')) return 2;
    return 0;
}

KitBool KitTryTextToInteger(const char *chars, size_t length, int32_t *result) {
    /* The magnitude may reach 2^31 (for "-2147483648"); stop counting beyond. */
    const uint64_t limit = (uint64_t)1 << 31;
    uint64_t magnitude = 0;
    size_t at = 0, prefix;
    int negative = 0, base;
    while (at < length && chars[at] == ' ') ++at;
    if (at < length && (chars[at] == '+' || chars[at] == '-')) negative = chars[at++] == '-';
    prefix = HexPrefixLength(chars, length, at);
    base = prefix ? 16 : 10;
    at += prefix;
    if (at == length) return 0; /* no digits */
    for (; at < length; ++at) {
        int digit = DigitValue(chars[at], base);
        if (digit < 0) return 0;
        magnitude = magnitude * (uint64_t)base + (uint64_t)digit;
        if (magnitude > limit) return 0;
    }
    if (!negative && magnitude == limit) return 0;
    *result = (int32_t)(negative ? -(int64_t)magnitude : (int64_t)magnitude);
    return 1;
}

KitStatus KitTextToInteger(const char *chars, size_t length, int32_t *result, KitFailure *failure) {
    if (KitTryTextToInteger(chars, length, result)) return KIT_OK;
    return KitFailNotAnInteger(failure, chars, length);
}
