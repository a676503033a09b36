// The counted text block behind a text value: count at -8, length at -4, the
// characters, a NUL. Everything here works on the address of the characters,
// the form in which a block travels as a payload.
#pragma once

#include "textheap.h"

#include <windows.h>

#include <cstddef>

struct TextBlockHeader {
    volatile LONG count;  // kConstantTextBlock: never counted or freed
    LONG length;          // characters, at least 1
};
static_assert(sizeof(TextBlockHeader) == 8, "count at -8, length at -4");

constexpr LONG kConstantTextBlock = -1;

inline TextBlockHeader* HeaderOf(const char* chars) noexcept {
    return reinterpret_cast<TextBlockHeader*>(const_cast<char*>(chars)) - 1;
}

inline bool IsConstantTextBlock(const char* chars) noexcept {
    return HeaderOf(chars)->count == kConstantTextBlock;
}

// A new block of this module with count 1; null for the empty text.
// Throws std::bad_alloc, std::length_error.
char* NewTextBlock(const char* chars, size_t length);

// One reference more on a counted block (not a constant one).
inline void ReferenceTextBlock(char* chars) noexcept {
    InterlockedIncrement(&HeaderOf(chars)->count);
}

// One reference less; the last one frees the block. Null and constant
// blocks are left alone. Inline: ReleaseValue, inline itself, drops the block
// of every text value a message carries.
inline void DropTextBlock(char* chars) noexcept {
    if (!chars || IsConstantTextBlock(chars)) return;
    if (InterlockedDecrement(&HeaderOf(chars)->count) == 0) FreeTextBlock(HeaderOf(chars));
}

// A reference of our own on the block at `chars`: the same block, counted,
// or for a constant block a new block of this module. Null stays null.
char* ShareTextBlock(char* chars);
