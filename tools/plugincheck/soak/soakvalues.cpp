#include "soakvalues.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "plugincheck/harness/callimages.h"

#include <zephyra/values.hpp>

namespace plugincheck {

namespace {

template <class T>
T Pick(std::mt19937& rng, std::initializer_list<T> choices) {
    return *(choices.begin() + std::uniform_int_distribution<size_t>(0, choices.size() - 1)(rng));
}

}  // namespace

SoakValues::SoakValues() {
    for (const char* text : {"17", "-2147483648", "Neue Show", "True", "{86F714CE-B376-45FB-847F-DCF81A4DB132}", "x"})
        texts_.emplace_back(new CheckerText(text));
    texts_.emplace_back(new CheckerText(std::string(300, 'Z')));
}

KitValue SoakValues::Random(std::mt19937& rng) {
    KitValue v = KindImage(VT_EMPTY);
    switch (std::uniform_int_distribution<int>(0, 15)(rng)) {
    case 0: v = IntegerImage(Pick(rng, {0, 1, -1, 255, 256, INT_MIN, INT_MAX, static_cast<int>(rng())})); break;
    case 1: v = ByteImage(static_cast<uint8_t>(rng())); break;
    case 2: v = KindImage(VT_BOOL); v.boolVal = Pick<VARIANT_BOOL>(rng, {0, -1, 0x1234}); break;
    case 3:
    case 4: v = texts_[rng() % texts_.size()]->Value(); break;
    case 5: v = EmptyTextImage(); break;
    case 6:
        zephyra::MakeArrayValue(v, 0, Pick(rng, {0, 2, 9}));
        zephyra::SetArrayElement(v, 0, static_cast<int32_t>(rng()));
        break;
    case 7: v = KindImage(Pick<VARTYPE>(rng, {VT_EMPTY, VT_NULL, VT_ERROR})); break;
    case 8: v = KindImage(VT_I2); v.iVal = static_cast<SHORT>(rng()); break;
    case 9:
        v = KindImage(VT_R8);
        v.dblVal = Pick(rng, {2.5, -3.5, 1e300, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()});
        break;
    case 10: v = KindImage(Pick<VARTYPE>(rng, {VT_CY, VT_DATE, VT_R4})); v.llVal = static_cast<LONGLONG>(rng()) << 20; break;
    case 11: v = KindImage(VT_BSTR); v.bstrVal = SysAllocString(Pick(rng, {L"42", L"abc", L"", L"\u00fcber"})); break;
    case 12: v = KindImage(VT_UI4); v.ulVal = Pick(rng, {0u, 0xFFFFFFFFu, 0x80000000u}); break;
    case 13: v = KindImage(VT_I8); v.llVal = Pick<LONGLONG>(rng, {LLONG_MIN, LLONG_MAX, 5}); break;
    case 14: v = KindImage(Pick<VARTYPE>(rng, {0x0101, 0x00FF, 0x0FFF, 0x0050})); v.lVal = static_cast<LONG>(rng()); break;
    default: v = IntegerImage(static_cast<int>(rng())); break;
    }
    if (rng() % 4 == 0) {  // garbage in the reserved words
        v.wReserved1 = static_cast<WORD>(rng());
        v.wReserved2 = static_cast<WORD>(rng());
        v.wReserved3 = static_cast<WORD>(rng());
    }
    return v;
}

void SoakValues::Release(KitValue& value) noexcept {
    if (value.vt == (VT_ARRAY | VT_I4)) zephyra::ReleaseValue(value);
    if (value.vt == VT_BSTR) SysFreeString(value.bstrVal);
    value = KindImage(VT_EMPTY);
}

int SoakValues::VerifyTexts() {
    int wrong = 0;
    for (auto& text : texts_) wrong += text->Check().fault != BlockFault::None;
    return wrong;
}

}  // namespace plugincheck
