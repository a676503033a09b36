#include "floatingvalues.h"

#include <cstdint>
#include <cstring>

namespace hostcontract {

namespace {

KitValue Image(VARTYPE type, const void* payload, size_t size) {
    KitValue value;
    std::memset(&value, 0, sizeof value);
    value.vt = type;
    std::memcpy(&value.lVal, payload, size);
    return value;
}

// Bit patterns, so that no value passes through this side's x87 on its way.
KitValue Double(VARTYPE type, uint64_t bits) { return Image(type, &bits, sizeof bits); }
KitValue Single(uint32_t bits) { return Image(VT_R4, &bits, sizeof bits); }
KitValue Currency(int64_t tenThousandths) { return Image(VT_CY, &tenThousandths, sizeof tenThousandths); }

}  // namespace

const std::vector<FloatingValue>& FloatingValues() {
    static const std::vector<FloatingValue> values = {
        {"R8 quiet NaN", Double(VT_R8, 0x7FF8000000000000ull), nullptr},
        {"R8 signalling NaN", Double(VT_R8, 0x7FF0000000000001ull), nullptr},
        {"R8 +infinity", Double(VT_R8, 0x7FF0000000000000ull), nullptr},
        {"R8 -infinity", Double(VT_R8, 0xFFF0000000000000ull), nullptr},
        {"R8 1e300", Double(VT_R8, 0x7E37E43C8800759Cull), nullptr},
        {"R8 -1e300", Double(VT_R8, 0xFE37E43C8800759Cull), nullptr},
        {"R8 3e9", Double(VT_R8, 0x41E65A0BC0000000ull), nullptr},
        {"R8 2.5", Double(VT_R8, 0x4004000000000000ull), "2"},
        {"R8 -3.5", Double(VT_R8, 0xC00C000000000000ull), "-4"},
        {"R8 smallest denormal", Double(VT_R8, 0x0000000000000001ull), "0"},
        {"R4 3e38", Single(0x7F61B1E6u), nullptr},
        {"R4 quiet NaN", Single(0x7FC00000u), nullptr},
        {"R4 -infinity", Single(0xFF800000u), nullptr},
        {"R4 smallest denormal", Single(0x00000001u), "0"},
        {"CY largest", Currency(INT64_MAX), nullptr},
        {"CY smallest", Currency(INT64_MIN), nullptr},
        {"CY 12.5", Currency(125000), "12"},
        {"DATE 1e300", Double(VT_DATE, 0x7E37E43C8800759Cull), nullptr},
        {"DATE -1e300", Double(VT_DATE, 0xFE37E43C8800759Cull), nullptr},
        {"DATE NaN", Double(VT_DATE, 0x7FF8000000000000ull), nullptr},
    };
    return values;
}

}  // namespace hostcontract
