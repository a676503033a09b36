// The 16 bytes each builder writes, and what adopting and releasing does to them.
#include "valuebytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace valuetests {

namespace {

// A target that holds a value owning nothing, its other bytes garbage: the
// builder must clear them.
KitValue GarbageTarget() {
    KitValue value;
    // The fill also covers the reserved words and the upper payload bytes, so a builder that sets
    // only its type and payload fails the whole-image comparison.
    std::memset(&value, 0xCC, sizeof value);
    // The type must be valid again after the fill: VT_I4 carries no pointer, so code that releases
    // the old content has nothing to free and never follows 0xCCCCCCCC.
    value.vt = VT_I4;
    return value;
}

struct PlainKind {
    const char* name;
    std::function<void(KitValue&)> build;
    ValueBytes expected;
};

// Payloads are written as the low 32-bit word: -5 becomes 0xFFFFFFFB, while true is a 16-bit -1,
// giving 0xFFFF with the two bytes above it zero. Empty text has a null payload, not a pointer to
// an empty block.
const PlainKind kPlainKinds[] = {
    {"integer -5", [](KitValue& v) { zephyra::MakeIntegerValue(v, -5); }, Image(0x0003, 0xFFFFFFFBu)},
    {"integer max", [](KitValue& v) { zephyra::MakeIntegerValue(v, 2147483647); }, Image(0x0003, 0x7FFFFFFFu)},
    {"byte 200", [](KitValue& v) { zephyra::MakeByteValue(v, 200); }, Image(0x0011, 200)},
    {"byte 0", [](KitValue& v) { zephyra::MakeByteValue(v, 0); }, Image(0x0011, 0)},
    {"boolean true", [](KitValue& v) { zephyra::MakeBooleanValue(v, true); }, Image(0x000B, 0xFFFF)},
    {"boolean false", [](KitValue& v) { zephyra::MakeBooleanValue(v, false); }, Image(0x000B, 0)},
    {"empty text", [](KitValue& v) { zephyra::MakeTextValue(v, zephyra::AnsiText("")); }, Image(0x0100, 0)},
};

TEST(ValueLayout, PlainKindsAreTheirExactBytesAndAdoptionKeepsThem) {
    for (const PlainKind& kind : kPlainKinds) {
        SCOPED_TRACE(kind.name);
        KitValue value = GarbageTarget();
        kind.build(value);
        EXPECT_EQ(kind.expected, BytesOf(value));
        // These kinds own no memory, so adoption has nothing to duplicate and the image must stay
        // identical, even for the text type with its null pointer.
        zephyra::AdoptValue(value);
        EXPECT_EQ(kind.expected, BytesOf(value));
        zephyra::ReleaseValue(value);
        EXPECT_EQ(VT_EMPTY, value.vt);
        kind.build(value);  // a released value is built again
        EXPECT_EQ(kind.expected, BytesOf(value));
        zephyra::ReleaseValue(value);
    }
}

TEST(ValueLayout, TextValuePointsAtTheCharactersOfACountedBlock) {
    zephyra::AnsiText text("Kanal");
    KitValue value = GarbageTarget();
    zephyra::MakeTextValue(value, text);
    // Image stores a 32-bit address and leaves the last four bytes zero, so this comparison relies
    // on pointers being four bytes wide.
    EXPECT_EQ(Image(0x0100, AddressOf(text.Payload())), BytesOf(value));
    // The block's header is two LONGs directly before the characters: the reference count, then
    // the length without the NUL.
    const auto* header = reinterpret_cast<const LONG*>(value.pcVal) - 2;
    EXPECT_EQ(2, header[0]);  // the handle's reference and the value's
    EXPECT_EQ(5, header[1]);
    EXPECT_EQ(0, std::memcmp(value.pcVal, "Kanal", 6));  // characters and NUL
    zephyra::ReleaseValue(value);
    // Releasing the value gives up just its own reference, 2 to 1; the handle still keeps the
    // block alive, so reading its count is valid.
    EXPECT_EQ(1, BlockCount(text.Payload()));
}

TEST(ValueLayout, ArrayValueIsAOneDimensionalIntegerSafeArray) {
    KitValue value = GarbageTarget();
    zephyra::MakeArrayValue(value, 0, 2);
    const int32_t elements[] = {144, 60, -1};
    for (LONG i = 0; i < 3; ++i) zephyra::SetArrayElement(value, i, elements[i]);

    // 0x2003 is VT_ARRAY (0x2000) combined with VT_I4 (3); the payload is the descriptor's
    // address, not that of the elements.
    EXPECT_EQ(Image(0x2003, AddressOf(value.parray)), BytesOf(value));
    VARTYPE elementType = VT_EMPTY;
    ASSERT_HRESULT_SUCCEEDED(SafeArrayGetVartype(value.parray, &elementType));
    EXPECT_EQ(VT_I4, elementType);
    EXPECT_EQ(1u, SafeArrayGetDim(value.parray));
    EXPECT_EQ(4u, SafeArrayGetElemsize(value.parray));
    // Neither expected bound is -1, so a call that stored nothing shows up in the checks below.
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    EXPECT_EQ(0, lower);
    EXPECT_EQ(2, upper);
    for (LONG i = 0; i < 3; ++i) {
        LONG element = 0;
        SafeArrayGetElement(value.parray, &i, &element);
        EXPECT_EQ(elements[i], element);
    }
    zephyra::ReleaseValue(value);
    EXPECT_EQ(VT_EMPTY, value.vt);
}

TEST(ValueLayout, AdoptedArrayIsASeparateCopyThatOutlivesTheOriginal) {
    zephyra::ScopedValue sent;
    zephyra::MakeArrayValue(sent.get(), 0, 2);
    zephyra::SetArrayElement(sent.get(), 1, 77);
    KitValue adopted = sent.get();  // the image a callee receives
    zephyra::AdoptValue(adopted);
    // The test stops here if both values share one array, because the releases below would then
    // free it twice.
    ASSERT_NE(sent.get().parray, adopted.parray);
    zephyra::SetArrayElement(adopted, 1, 5);
    zephyra::ReleaseValue(sent.get());  // the sender destroys its array at once

    LONG index = 1, element = 0;
    ASSERT_HRESULT_SUCCEEDED(SafeArrayGetElement(adopted.parray, &index, &element));
    EXPECT_EQ(5, element);
    zephyra::ReleaseValue(adopted);
}

TEST(ValueLayout, FailingBuildersLeaveTheTargetAsItWas) {
    zephyra::AnsiText text("bleibt");
    zephyra::ScopedValue value;
    zephyra::MakeTextValue(value.get(), text);
    const ValueBytes before = BytesOf(value.get());

    // Bounds 5 to 3 give 3 - 5 + 1 = -1 elements; 5 to 4 would be the empty array.
    EXPECT_THROW(zephyra::MakeArrayValue(value.get(), 5, 3), std::runtime_error);  // upper below lower - 1
    // 0x3FFFFFFF elements of 4 bytes need 0xFFFFFFFC bytes, which still fits in 32 bits, so it is
    // the allocation that has to fail.
    EXPECT_THROW(zephyra::MakeArrayValue(value.get(), 0, 0x3FFFFFFE), std::runtime_error);  // no memory for it
    // The full LONG range holds 4294967296 elements, a count that wraps to 0 in 32 bits.
    EXPECT_THROW(zephyra::MakeArrayValue(value.get(), -2147483647 - 1, 2147483647), std::runtime_error);  // size wraps
    EXPECT_THROW(zephyra::SetArrayElement(value.get(), 0, 1), std::runtime_error);  // not an array
    EXPECT_EQ(before, BytesOf(value.get()));
    // Equal bytes alone would miss a text reference dropped or added on the way; the count must
    // still be the handle's plus the value's.
    EXPECT_EQ(2, BlockCount(text.Payload()));

    zephyra::MakeArrayValue(value.get(), 0, 2);
    zephyra::SetArrayElement(value.get(), 2, 9);
    const ValueBytes array = BytesOf(value.get());
    // Valid indexes are 0 to 2, so 3 and -1 probe one step past each end.
    EXPECT_THROW(zephyra::SetArrayElement(value.get(), 3, 1), std::runtime_error);
    EXPECT_THROW(zephyra::SetArrayElement(value.get(), -1, 1), std::runtime_error);
    EXPECT_EQ(array, BytesOf(value.get()));
    // The image holds just the array's address, so the element is read back to show that the
    // refused writes left its contents alone.
    LONG index = 2, element = 0;
    SafeArrayGetElement(value.get().parray, &index, &element);
    EXPECT_EQ(9, element);
}

TEST(ValueLayout, ScopedValueStartsFromSixteenZeroBytes) {
    zephyra::ScopedValue value;
    EXPECT_EQ(ValueBytes{}, BytesOf(value.get()));
}

}  // namespace

}  // namespace valuetests
