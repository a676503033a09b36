/*
 * Makes counted text blocks and hands out further references to them, copying a constant block
 * because its count cannot track owners.
 */
#include "textblock.h"

#include <cstring>
#include <limits>
#include <stdexcept>

char* NewTextBlock(const char* chars, size_t length) {
    if (length == 0) return nullptr;
    // Keeps the whole allocation within a LONG: 2147483647 - 8 - 1 leaves 2147483638 characters,
    // so the sum below cannot overflow.
    constexpr size_t kMaxLength = std::numeric_limits<LONG>::max() - sizeof(TextBlockHeader) - 1;
    if (length > kMaxLength) throw std::length_error("Der Text ist zu lang");
    auto* header = static_cast<TextBlockHeader*>(AllocateTextBlock(sizeof(TextBlockHeader) + length + 1));
    header->count = 1;
    header->length = static_cast<LONG>(length);
    char* text = reinterpret_cast<char*>(header + 1);
    std::memcpy(text, chars, length);
    text[length] = '\0';
    return text;
}

char* ShareTextBlock(char* chars) {
    if (!chars) return nullptr;
    if (IsConstantTextBlock(chars)) return NewTextBlock(chars, HeaderOf(chars)->length);
    ReferenceTextBlock(chars);
    return chars;
}
