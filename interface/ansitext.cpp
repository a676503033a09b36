/*
 * Implements the text handle as a single pointer to a block's characters: building from characters
 * requests a new block, copying adds a reference, moving takes the pointer over, and destruction
 * drops it.
 */
#include "messagevalue.h"
#include "textblock.h"

#include <cstring>
#include <utility>

AnsiText::AnsiText(const char* text) : chars_(text ? NewTextBlock(text, std::strlen(text)) : nullptr) {}

AnsiText::AnsiText(const char* chars, size_t length) : chars_(NewTextBlock(chars, length)) {}

AnsiText::AnsiText(const std::string& text) : chars_(NewTextBlock(text.data(), text.size())) {}

AnsiText::AnsiText(const AnsiText& other) noexcept : chars_(other.chars_) {
    if (chars_) ReferenceTextBlock(chars_);
}

AnsiText::AnsiText(AnsiText&& other) noexcept : chars_(std::exchange(other.chars_, nullptr)) {}

AnsiText& AnsiText::operator=(AnsiText other) noexcept {
    // The by-value parameter already holds its own reference, so self-assignment is harmless; the
    // old block is dropped when the parameter dies.
    std::swap(chars_, other.chars_);
    return *this;
}

AnsiText::~AnsiText() { DropTextBlock(chars_); }

const char* AnsiText::c_str() const noexcept { return chars_ ? chars_ : ""; }

size_t AnsiText::size() const noexcept { return chars_ ? static_cast<size_t>(HeaderOf(chars_)->length) : 0; }

AnsiText AnsiText::OwnCopy() const { return AnsiText(c_str(), size()); }

AnsiText AnsiText::Share(char* chars) {
    AnsiText text;
    text.chars_ = ShareTextBlock(chars);
    return text;
}

bool operator==(const AnsiText& a, const AnsiText& b) noexcept {
    // Sizes are compared first so memcmp stays inside both blocks; embedded NULs count.
    return a.size() == b.size() && std::memcmp(a.c_str(), b.c_str(), a.size()) == 0;
}
