// What a host reads from a value before it writes it as text: the kind, the
// boolean's words and an integer array's bounds and elements, with every
// shape of array that is not the contract's refused.
#include "hostcontract/valuecontents.h"

#include <gtest/gtest.h>

#include <oleauto.h>

namespace valuetests {

namespace {

using hostcontract::ValueKind;

KitValue OfKind(VARTYPE kind) {
    KitValue value = {};
    value.vt = kind;
    return value;
}

}  // namespace

TEST(ValueContents, KindsAreTheContractsAndOtherForTheRest) {
    const struct {
        VARTYPE vt;
        ValueKind kind;
    } cases[] = {
        {VT_EMPTY, ValueKind::Empty},       {VT_I4, ValueKind::Integer},         {VT_UI1, ValueKind::Byte},
        {VT_BOOL, ValueKind::Boolean},      {VT_ANSITEXT, ValueKind::Text},      {VT_ARRAY | VT_I4, ValueKind::IntegerArray},
        {VT_ARRAY | VT_UI1, ValueKind::Other}, {VT_I4 | VT_BYREF, ValueKind::Other}, {VT_R8, ValueKind::Other},
        {VT_BSTR, ValueKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(hostcontract::KindOf(OfKind(c.vt)), c.kind) << "vt 0x" << std::hex << c.vt;
}

TEST(ValueContents, OnlyTheTwoBooleanWordsHaveNames) {
    EXPECT_STREQ(hostcontract::BooleanName(VARIANT_TRUE), "true");
    EXPECT_STREQ(hostcontract::BooleanName(VARIANT_FALSE), "false");
    for (VARIANT_BOOL other : {static_cast<VARIANT_BOOL>(1), static_cast<VARIANT_BOOL>(0x1234),
                               static_cast<VARIANT_BOOL>(0x7FFF)})
        EXPECT_EQ(hostcontract::BooleanName(other), nullptr) << other;
}

TEST(ValueContents, IntegerArraysAreReadWithTheirBounds) {
    SAFEARRAY* fromFive = SafeArrayCreateVector(VT_I4, 5, 2);
    SAFEARRAY* empty = SafeArrayCreateVector(VT_I4, 3, 0);
    ASSERT_NE(fromFive, nullptr);
    ASSERT_NE(empty, nullptr);
    for (LONG i = 5; i <= 6; ++i) {
        LONG element = -7 * i;
        ASSERT_HRESULT_SUCCEEDED(SafeArrayPutElement(fromFive, &i, &element));
    }
    hostcontract::IntegerArray read;
    ASSERT_TRUE(hostcontract::ReadIntegerArray(fromFive, read));
    EXPECT_EQ(read.lower, 5);
    EXPECT_EQ(read.upper, 6);
    EXPECT_EQ(read.elements, (std::vector<int32_t>{-35, -42}));
    EXPECT_EQ(hostcontract::JoinedElements(read), "-35,-42");

    ASSERT_TRUE(hostcontract::ReadIntegerArray(empty, read));  // and what was read before is gone
    EXPECT_EQ(read.lower, 3);
    EXPECT_EQ(read.upper, 2);
    EXPECT_TRUE(read.elements.empty());
    EXPECT_EQ(hostcontract::JoinedElements(read), "");
    SafeArrayDestroy(fromFive);
    SafeArrayDestroy(empty);
}

TEST(ValueContents, ArraysOfAnotherShapeAreRefused) {
    SAFEARRAYBOUND square[2] = {{2, 0}, {2, 0}};
    SAFEARRAY* twoDimensions = SafeArrayCreate(VT_I4, 2, square);
    SAFEARRAY* shortElements = SafeArrayCreateVector(VT_I2, 0, 3);
    ASSERT_NE(twoDimensions, nullptr);
    ASSERT_NE(shortElements, nullptr);
    for (SAFEARRAY* array : {static_cast<SAFEARRAY*>(nullptr), twoDimensions, shortElements}) {
        hostcontract::IntegerArray read;
        EXPECT_FALSE(hostcontract::ReadIntegerArray(array, read));
        EXPECT_TRUE(read.elements.empty());
    }
    SafeArrayDestroy(twoDimensions);
    SafeArrayDestroy(shortElements);
}

}  // namespace valuetests
