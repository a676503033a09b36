// Building, adopting and releasing message values.
#include "messagevalue.h"

#include "textblock.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr VARTYPE kIntegerArray = VT_ARRAY | VT_I4;

// Kinds whose payload points at something the platform allocated and that
// only the platform copies and frees. By-reference kinds point at the
// sender's memory and own nothing.
bool OwnsPlatformData(VARTYPE type) noexcept {
    if (type & VT_BYREF) return false;
    if (type & VT_ARRAY) return true;
    return type == VT_BSTR || type == VT_DISPATCH || type == VT_UNKNOWN || type == VT_RECORD;
}

void ZeroValue(KitValue& value) noexcept { std::memset(&value, 0, sizeof value); }

// Releases the target and gives it a type code on 16 zero bytes.
KitValue& Rebuilt(KitValue& target, VARTYPE type) noexcept {
    ReleaseValue(target);
    target.vt = type;
    return target;
}

// A copy through the platform of a kind it owns; the image stays the sender's.
void AdoptPlatformValue(KitValue& value) {
    VARIANT copy;
    VariantInit(&copy);
    HRESULT result = VariantCopy(&copy, &value);
    if (FAILED(result)) {
        VARTYPE type = value.vt;
        ZeroValue(value);
        char message[80];
        std::snprintf(message, sizeof message, "Der Wert vom Typ 0x%04X konnte nicht übernommen werden",
                      static_cast<unsigned>(type));
        throw std::runtime_error(message);
    }
    value = copy;
}

}  // namespace

void MakeIntegerValue(KitValue& target, int32_t value) { Rebuilt(target, VT_I4).lVal = value; }

void MakeByteValue(KitValue& target, uint8_t value) { Rebuilt(target, VT_UI1).bVal = value; }

void MakeBooleanValue(KitValue& target, bool value) {
    Rebuilt(target, VT_BOOL).boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void MakeTextValue(KitValue& target, const AnsiText& text) {
    // The new reference comes first: the target may hold the text's block.
    char* chars = text.Payload();
    if (chars) ReferenceTextBlock(chars);
    Rebuilt(target, VT_ANSITEXT).pcVal = chars;
}

void MakeArrayValue(KitValue& target, LONG lowerBound, LONG upperBound) {
    // The platform computes the size in 32 bits: a count whose bytes do not
    // fit would wrap into a small array.
    long long count = static_cast<long long>(upperBound) - lowerBound + 1;
    bool sizeFits = count >= 0 && count <= static_cast<long long>(ULONG_MAX / sizeof(LONG));
    SAFEARRAYBOUND bound = {static_cast<ULONG>(count), lowerBound};
    SAFEARRAY* array = sizeFits ? SafeArrayCreate(VT_I4, 1, &bound) : nullptr;
    if (!array) {
        throw std::runtime_error("Das Array [" + std::to_string(lowerBound) + ".." + std::to_string(upperBound) +
                                 "] konnte nicht angelegt werden");
    }
    Rebuilt(target, kIntegerArray).parray = array;
}

void SetArrayElement(KitValue& target, LONG index, int32_t value) {
    if (target.vt != kIntegerArray || !target.parray || SafeArrayGetDim(target.parray) != 1) {
        throw std::runtime_error("Der Wert ist kein Array ganzer Zahlen");
    }
    LONG element = value;
    if (FAILED(SafeArrayPutElement(target.parray, &index, &element))) {
        throw std::runtime_error("Das Arrayelement " + std::to_string(index) + " konnte nicht gesetzt werden");
    }
}

void messagevalue_detail::AdoptOtherValue(KitValue& value) {
    if (value.vt == VT_ANSITEXT) {
        try {
            value.pcVal = ShareTextBlock(value.pcVal);
        } catch (...) {
            ZeroValue(value);  // the image is still the sender's: nothing of ours to release
            throw;
        }
    } else if (OwnsPlatformData(value.vt)) {
        AdoptPlatformValue(value);
    }
}

void messagevalue_detail::ReleasePlatformValue(KitValue& value) noexcept {
    if (OwnsPlatformData(value.vt)) VariantClear(&value);
}
