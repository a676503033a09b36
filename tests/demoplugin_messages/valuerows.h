// Message values for table rows: each row says how to build its value, the
// test builds it into a zephyra::ScopedValue of its own right before the call.
#pragma once

#include <zephyra/values.hpp>

#include <functional>
#include <string>

namespace messagetests {

using BuildValue = std::function<void(KitValue&)>;

inline BuildValue Integer(int32_t n) { return [n](KitValue& v) { zephyra::MakeIntegerValue(v, n); }; }
inline BuildValue Byte(uint8_t n) { return [n](KitValue& v) { zephyra::MakeByteValue(v, n); }; }
inline BuildValue Boolean(bool b) { return [b](KitValue& v) { zephyra::MakeBooleanValue(v, b); }; }
inline BuildValue Text(std::string s) { return [s](KitValue& v) { zephyra::MakeTextValue(v, s); }; }
inline BuildValue Real(double d) {
    return [d](KitValue& v) {
        zephyra::ReleaseValue(v);
        v.vt = VT_R8;
        v.dblVal = d;
    };
}
inline BuildValue NullValue() {
    return [](KitValue& v) {
        zephyra::ReleaseValue(v);
        v.vt = VT_NULL;
    };
}
inline BuildValue IntegerArray() {
    return [](KitValue& v) {
        zephyra::MakeArrayValue(v, 0, 2);
        for (LONG i = 0; i <= 2; ++i) zephyra::SetArrayElement(v, i, 100 + i);
    };
}

}  // namespace messagetests
