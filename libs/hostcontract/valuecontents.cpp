#include "valuecontents.h"

#include <oleauto.h>

namespace hostcontract {

ValueKind KindOf(const KitValue& value) {
    switch (value.vt) {
    case VT_EMPTY: return ValueKind::Empty;
    case VT_I4: return ValueKind::Integer;
    case VT_UI1: return ValueKind::Byte;
    case VT_BOOL: return ValueKind::Boolean;
    case VT_ANSITEXT: return ValueKind::Text;
    case VT_ARRAY | VT_I4: return ValueKind::IntegerArray;
    default: return ValueKind::Other;
    }
}

const char* BooleanName(VARIANT_BOOL word) {
    if (word == VARIANT_TRUE) return "true";
    if (word == VARIANT_FALSE) return "false";
    return nullptr;
}

bool ReadIntegerArray(const SAFEARRAY* array, IntegerArray& read) {
    // The platform's readers take a non-const array but change nothing.
    SAFEARRAY* readable = const_cast<SAFEARRAY*>(array);
    LONG lower = 0, upper = -1;
    if (array == nullptr || SafeArrayGetDim(readable) != 1 || SafeArrayGetLBound(readable, 1, &lower) != S_OK ||
        SafeArrayGetUBound(readable, 1, &upper) != S_OK || array->cbElements != 4)
        return false;
    read.lower = lower;
    read.upper = upper;
    read.elements.clear();
    for (LONG i = lower; i <= upper; ++i) {
        int32_t element = 0;
        SafeArrayGetElement(readable, &i, &element);
        read.elements.push_back(element);
    }
    return true;
}

std::string JoinedElements(const IntegerArray& array) {
    std::string joined;
    for (size_t i = 0; i < array.elements.size(); ++i) joined += (i ? "," : "") + std::to_string(array.elements[i]);
    return joined;
}

}  // namespace hostcontract
