#include <zephyra/values.hpp>

#include <cstring>
#include <utility>

namespace zephyra {

namespace {

char* NewText(const char* chars, size_t length) {
    KitFailure failure = {KIT_OK, nullptr};
    char* text = nullptr;
    ThrowOnFailure(KitNewText(chars, length, &text, &failure), failure);
    return text;
}

}  // namespace

AnsiText::AnsiText(const char* text) : chars_(text ? NewText(text, std::strlen(text)) : nullptr) {}

AnsiText::AnsiText(const char* chars, size_t length) : chars_(NewText(chars, length)) {}

AnsiText::AnsiText(const std::string& text) : chars_(NewText(text.data(), text.size())) {}

AnsiText::AnsiText(const AnsiText& other) noexcept : chars_(other.chars_) {
    if (chars_) KitReferenceText(chars_);
}

AnsiText::AnsiText(AnsiText&& other) noexcept : chars_(std::exchange(other.chars_, nullptr)) {}

AnsiText& AnsiText::operator=(AnsiText other) noexcept {
    std::swap(chars_, other.chars_);
    return *this;
}

AnsiText AnsiText::OwnCopy() const { return AnsiText(c_str(), size()); }

AnsiText AnsiText::Share(char* chars) {
    KitFailure failure = {KIT_OK, nullptr};
    char* shared = nullptr;
    ThrowOnFailure(KitShareText(chars, &shared, &failure), failure);
    return Adopt(shared);
}

AnsiText AnsiText::Adopt(char* chars) noexcept {
    AnsiText text;
    text.chars_ = chars;
    return text;
}

bool operator==(const AnsiText& a, const AnsiText& b) noexcept {
    return a.size() == b.size() && std::memcmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace zephyra
