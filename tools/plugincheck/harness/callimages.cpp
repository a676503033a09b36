#include "callimages.h"

#include <cstring>

#include <zephyra/values.hpp>

namespace plugincheck {

probes::StackImage CreateArgs(const HostCallbacks& c) {
    probes::StackImage image;
    image.Pointer(reinterpret_cast<const void*>(c.CallbackSetDLLValues))
        .Pointer(reinterpret_cast<const void*>(c.CallbackGetDLLValueEvent))
        .Pointer(reinterpret_cast<const void*>(c.CallbackGetDLLNames))
        .Pointer(reinterpret_cast<const void*>(c.CallbackSetDLLValue))
        .Pointer(reinterpret_cast<const void*>(c.CallbackSendMessage));
    return image;
}

probes::StackImage SendDataArgs(int address, int startValue, int endValue, int fadeTimeMs, const void* name) {
    probes::StackImage image;
    image.Int(address).Int(startValue).Int(endValue).Int(fadeTimeMs).Pointer(name);
    return image;
}

probes::StackImage SendMessageArgs(KitMsgSlot msg, const KitValue& data1, const KitValue& data2) {
    probes::StackImage image;
    image.Word(msg).Value(data1).Value(data2);
    return image;
}

KitValue KindImage(VARTYPE type) {
    KitValue value;
    std::memset(&value, 0, sizeof value);
    value.vt = type;
    return value;
}

KitValue IntegerImage(int32_t number) {
    KitValue value = KindImage(VT_I4);
    value.lVal = number;
    return value;
}

KitValue ByteImage(uint8_t number) {
    KitValue value = KindImage(VT_UI1);
    value.bVal = number;
    return value;
}

KitValue BooleanImage(bool flag) {
    KitValue value = KindImage(VT_BOOL);
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

KitValue EmptyTextImage() { return KindImage(VT_ANSITEXT); }

KitValue TextImage(const char* characters) {
    KitValue value = KindImage(VT_ANSITEXT);
    value.byref = const_cast<char*>(characters);
    return value;
}

}  // namespace plugincheck
