// Message values: the 16-byte tagged values (VARIANT layout) that travel as
// Data1 and Data2, their counted text blocks, and the routines that build,
// adopt, release and convert them. Compiled into each module that uses them;
// every module allocates its text blocks from a heap of its own.
//
// Layout (little-endian): bytes 0-1 type code, 2-7 reserved (0 when built,
// never read), 8-15 payload. Kinds that cross the interface:
//   VT_I4          0x0003  bytes 8-11: int32
//   VT_UI1         0x0011  byte 8: uint8
//   VT_BOOL        0x000B  bytes 8-9: 0xFFFF true, 0 false
//   VT_ANSITEXT    0x0100  bytes 8-11: address of the characters of a counted
//                          text block, or 0 for the empty text
//   VT_ARRAY|VT_I4 0x2003  bytes 8-11: SAFEARRAY* (platform allocator)
//
// Counted text block: int32 count at -8 (-1: constant, never counted or
// freed), int32 length at -4 (>= 1), the characters, a NUL. Counts change with
// interlocked operations. A block is freed only by the module that allocated
// it.
//
// Ownership across a call: the caller pushes a plain image of its values,
// keeps them for the call and releases them afterwards. The callee's first
// step is AdoptValue on Data1, then Data2; it releases both on every way out.
// A receiver that keeps a text beyond the call keeps its own copy
// (AnsiText::OwnCopy), never the sender's block.
//
// Errors are C++ exceptions (ConversionError, std::runtime_error); they must
// be turned into platform exceptions at the module's edge (boundary.h).
#pragma once

#include "plugininterface.h"
#include "textblock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

constexpr VARTYPE VT_ANSITEXT = 0x0100;

// The conversion error: "'%s' ist kein gültiger Integerwert" and its kin.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
    ~AnsiText();

    const char* c_str() const noexcept;  // never null; "" for the empty text
    size_t size() const noexcept;
    bool empty() const noexcept { return chars_ == nullptr; }
    std::string str() const { return std::string(c_str(), size()); }

    // A block of this module with the same characters: what a receiver keeps.
    AnsiText OwnCopy() const;

    // The payload form: the address of the characters, or null.
    char* Payload() const noexcept { return chars_; }
    // A new reference on the block at `chars` (count + 1; a constant block is
    // copied into a new block of this module).
    static AnsiText Share(char* chars);

    friend bool operator==(const AnsiText& a, const AnsiText& b) noexcept;

private:
    char* chars_ = nullptr;
};

// Builders: each first releases what the target holds (ReleaseValue), then
// writes 16 bytes: type code and payload, everything else 0. A failing
// builder leaves the target as it was. The target must hold a value (16 zero
// bytes will do), never uninitialised memory.
void MakeIntegerValue(KitValue& target, int32_t value);
void MakeByteValue(KitValue& target, uint8_t value);
void MakeBooleanValue(KitValue& target, bool value);
void MakeTextValue(KitValue& target, const AnsiText& text);
void MakeArrayValue(KitValue& target, LONG lowerBound, LONG upperBound);  // VT_I4 elements
void SetArrayElement(KitValue& target, LONG index, int32_t value);

namespace messagevalue_detail {
// The empty value, integers, bytes and booleans: their 16 bytes are all they
// are, so adopting one does nothing and releasing one only zeroes it.
constexpr bool OwnsNothing(VARTYPE type) noexcept {
    return type == VT_EMPTY || type == VT_I4 || type == VT_UI1 || type == VT_BOOL;
}
// AdoptValue for the constant text and the kinds the platform owns.
void AdoptOtherValue(KitValue& value);
// ReleaseValue, without the zeroing, for the kinds the platform owns.
void ReleasePlatformValue(KitValue& value) noexcept;
}  // namespace messagevalue_detail

// Turns the image the caller pushed into a value of the callee's own:
// integers, bytes and booleans as they are, a text value + 1 on its block's
// count, an array value copied whole (VariantCopy); other kinds the platform
// owns (wide text, interfaces) are copied through it as well. When adoption
// fails it leaves the value empty (the image is still the caller's) and
// throws. Inline, like ReleaseValue, for the kinds most messages carry: each
// export adopts and releases both values of every call.
inline void AdoptValue(KitValue& value) {
    if (messagevalue_detail::OwnsNothing(value.vt)) return;
    if (value.vt == VT_ANSITEXT) {
        if (value.pcVal == nullptr) return;  // the empty text has no block
        if (!IsConstantTextBlock(value.pcVal)) {
            ReferenceTextBlock(value.pcVal);
            return;
        }
    }
    messagevalue_detail::AdoptOtherValue(value);
}
// Empties a value: text - 1 on the count (freed at 0 by its module), array
// VariantClear, then 16 zero bytes (type code 0). Safe on an already empty
// value.
inline void ReleaseValue(KitValue& value) noexcept {
    if (value.vt == VT_ANSITEXT) {
        DropTextBlock(value.pcVal);
    } else if (!messagevalue_detail::OwnsNothing(value.vt)) {
        messagevalue_detail::ReleasePlatformValue(value);
    }
    std::memset(&value, 0, sizeof value);
}

// Conversions for receivers. Both throw ConversionError where a kind has no
// such form (arrays, null, out of range, a text that spells no number).
AnsiText ValueToText(const KitValue& value);
int32_t ValueToInteger(const KitValue& value);

// The text-to-integer conversion of every number field: optional leading
// blanks, optional sign, decimal digits, or hexadecimal digits after "$",
// "x", "X", "0x", "0X"; nothing after the digits; signed 32-bit range.
// Throws ConversionError("'<text>' ist kein gültiger Integerwert").
int32_t TextToInteger(const std::string& text);
bool TryTextToInteger(const std::string& text, int32_t& result) noexcept;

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

static_assert(sizeof(KitValue) == 16, "a message value is 16 bytes");
static_assert(offsetof(VARIANT, lVal) == 8, "the payload starts at byte 8");
