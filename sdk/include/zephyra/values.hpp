// Message values in C++: the runtime (zephyra_runtime) over the C value
// library of <zephyra/messagevalue.h>, which fixes the layout, the counted
// text block and the ownership rules; read that header first.
//
// Here the values' failures are C++ exceptions (ConversionError,
// std::runtime_error, std::bad_alloc); an entry point or callback turns them
// into the kit's platform exception at its edge with AtBoundary
// (<zephyra/boundary.hpp>). All [ui-thread].
#pragma once

#include <zephyra/messagevalue.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zephyra {

// The conversion error: "'%s' ist kein gültiger Integerwert" and its kin.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws the failure a C value routine reported (and clears it): no memory
// as std::bad_alloc, no conversion as ConversionError, anything else as
// std::runtime_error, each with the failure's text.
[[noreturn]] void ThrowFailure(KitFailure& failure);

// Runs a C value routine's status through ThrowFailure.
inline void ThrowOnFailure(KitStatus status, KitFailure& failure) {
    if (status != KIT_OK) ThrowFailure(failure);
}

// The system's own text: a handle on a counted text block (or on none, for
// the empty text). Copying shares the block (count + 1); destruction drops
// the reference and frees the block when it was the last one. A handle made
// from characters always points at a new block of this module.
class AnsiText {
public:
    AnsiText() noexcept = default;
    AnsiText(const char* text);  // NOLINT: implicit from a constant text
    AnsiText(const char* chars, size_t length);
    AnsiText(const std::string& text);
    AnsiText(const AnsiText& other) noexcept;
    AnsiText(AnsiText&& other) noexcept;
    AnsiText& operator=(AnsiText other) noexcept;
    ~AnsiText() { KitReleaseText(chars_); }

    const char* c_str() const noexcept { return chars_ ? chars_ : ""; }  // never null
    size_t size() const noexcept { return KitTextLength(chars_); }
    bool empty() const noexcept { return chars_ == nullptr; }
    std::string str() const { return std::string(c_str(), size()); }

    // A block of this module with the same characters: what a receiver keeps.
    AnsiText OwnCopy() const;

    // The payload form: the address of the characters, or null.
    char* Payload() const noexcept { return chars_; }
    // A new reference on the block at `chars` (count + 1; a constant block is
    // copied into a new block of this module).
    static AnsiText Share(char* chars);
    // Takes over a reference the caller holds (a C routine's result).
    static AnsiText Adopt(char* chars) noexcept;

    friend bool operator==(const AnsiText& a, const AnsiText& b) noexcept;

private:
    char* chars_ = nullptr;
};

// Builders: each first releases what the target holds (ReleaseValue), then
// writes 16 bytes: type code and payload, everything else 0. A failing
// builder leaves the target as it was. The target must hold a value (16 zero
// bytes will do), never uninitialised memory.
inline void MakeIntegerValue(KitValue& target, int32_t value) { KitMakeIntegerValue(&target, value); }
inline void MakeByteValue(KitValue& target, uint8_t value) { KitMakeByteValue(&target, value); }
inline void MakeBooleanValue(KitValue& target, bool value) { KitMakeBooleanValue(&target, value); }
inline void MakeTextValue(KitValue& target, const AnsiText& text) { KitMakeSharedTextValue(&target, text.Payload()); }
void MakeArrayValue(KitValue& target, LONG lowerBound, LONG upperBound);  // VT_I4 elements
void SetArrayElement(KitValue& target, LONG index, int32_t value);

// Turns the image the caller pushed into a value of the callee's own
// (KitAdoptValue); throws when adoption fails, leaving the value empty.
// Inline, like ReleaseValue, for the kinds most messages carry: each export
// adopts and releases both values of every call.
inline void AdoptValue(KitValue& value) {
    KitFailure failure = {KIT_OK, nullptr};
    ThrowOnFailure(KitAdoptValue(&value, &failure), failure);
}
// Empties a value (KitReleaseValue). Safe on an already empty value.
inline void ReleaseValue(KitValue& value) noexcept { KitReleaseValue(&value); }

// Conversions for receivers. Both throw ConversionError where a kind has no
// such form (arrays, null, out of range, a text that spells no number).
AnsiText ValueToText(const KitValue& value);
int32_t ValueToInteger(const KitValue& value);

// The text-to-integer conversion of every number field (KitTextToInteger).
// Throws ConversionError("'<text>' ist kein gültiger Integerwert").
int32_t TextToInteger(const std::string& text);
inline bool TryTextToInteger(const std::string& text, int32_t& result) noexcept {
    return KitTryTextToInteger(text.data(), text.size(), &result) != 0;
}

// A value that is released when it goes out of scope: for senders, which
// release their values on every way out of their own routine.
class ScopedValue {
public:
    ScopedValue() noexcept { std::memset(&value_, 0, sizeof value_); }  // senders start from 16 zero bytes
    ~ScopedValue() { ReleaseValue(value_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    KitValue& get() noexcept { return value_; }
    const KitValue& get() const noexcept { return value_; }

private:
    KitValue value_;
};

// The callee's own reference on a value the caller pushed: adopted in place
// in the entry point's copy of the image, released on every way out (a
// thrown error included). When adoption throws, nothing is ours and nothing
// is released. Adopt Data1 before Data2, so a failure on Data1 leaves Data2
// untouched.
class AdoptedValue {
public:
    explicit AdoptedValue(KitValue& pushed) : value_(pushed) { AdoptValue(value_); }
    ~AdoptedValue() { ReleaseValue(value_); }
    AdoptedValue(const AdoptedValue&) = delete;
    AdoptedValue& operator=(const AdoptedValue&) = delete;
    const KitValue& get() const noexcept { return value_; }

private:
    KitValue& value_;
};

// The blocks and bytes in use in this module's text heap.
struct TextHeapUsage {
    size_t blocks = 0;
    size_t bytes = 0;
};
inline TextHeapUsage CurrentTextHeapUsage() noexcept {
    TextHeapUsage usage;
    KitTextHeapUsage(&usage.blocks, &usage.bytes);
    return usage;
}

}  // namespace zephyra
