// The panel's one road to the host: CallbackSendMessage with two values that
// the panel builds, keeps for the call and releases afterwards.
#include "main.h"

#include "callguard/guardedcall.h"

#include <zephyra/boundary.hpp>

namespace demoplugin {

ValueBuilder IntegerValue(int32_t value) {
    return [value](KitValue& target) { zephyra::MakeIntegerValue(target, value); };
}

ValueBuilder ByteValue(uint8_t value) {
    return [value](KitValue& target) { zephyra::MakeByteValue(target, value); };
}

ValueBuilder BooleanValue(bool value) {
    return [value](KitValue& target) { zephyra::MakeBooleanValue(target, value); };
}

ValueBuilder TextValue(const std::string& text) {
    return [text](KitValue& target) { zephyra::MakeTextValue(target, text); };
}

// After DLLDestroy, or with a host that passed null, there is no one to tell.
bool Tmainform::HostListens() const { return Callbacks.CallbackSendMessage != nullptr; }

void Tmainform::SendToHost(KitMsg msg, const ValueBuilder& data1, const ValueBuilder& data2) const {
    if (!HostListens()) return;
    zephyra::ScopedValue value1, value2;
    data1(value1.get());
    data2(value2.get());
    // A platform exception out of the host is caught here, where both values
    // are still released by their destructors, and comes back as a C++ error.
    // The host's callback runs under the host's floating-point words.
    zephyra::AtHost(
        [&] { callguard::CallHost([&] { Callbacks.CallbackSendMessage(msg, value1.get(), value2.get()); }); });
}

}  // namespace demoplugin
