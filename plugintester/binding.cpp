#include "binding.h"

#include <type_traits>

namespace {

using SlotStore = void (*)(EntryPointSlots&, FARPROC);

// Stores an export address into one slot, with the slot's own type.
template <auto Slot>
void Store(EntryPointSlots& slots, FARPROC address) {
    using Fn = std::remove_reference_t<decltype(slots.*Slot)>;
    slots.*Slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
}

struct Binding {
    const char* name;
    const char* fallback;  // looked up only when `name` is not exported
    SlotStore store;
};

// In lookup order.
constexpr Binding kBindings[] = {
    {"DLLCreate", "DLLActivate", Store<&EntryPointSlots::DLLCreate>},
    {"DLLStart", nullptr, Store<&EntryPointSlots::DLLStart>},
    {"DLLDestroy", "DLLDeactivate", Store<&EntryPointSlots::DLLDestroy>},
    {"DLLIdentify", nullptr, Store<&EntryPointSlots::DLLIdentify>},
    {"DLLGetVersion", nullptr, Store<&EntryPointSlots::DLLGetVersion>},
    {"DLLGetName", nullptr, Store<&EntryPointSlots::DLLGetName>},
    {"DLLConfigure", nullptr, Store<&EntryPointSlots::DLLConfigure>},
    {"DLLShow", nullptr, Store<&EntryPointSlots::DLLShow>},
    {"DLLAbout", nullptr, Store<&EntryPointSlots::DLLAbout>},
    {"DLLSendData", nullptr, Store<&EntryPointSlots::DLLSendData>},
    {"DLLIsSending", nullptr, Store<&EntryPointSlots::DLLIsSending>},
    {"DLLSendMessage", nullptr, Store<&EntryPointSlots::DLLSendMessage>},
};

}  // namespace

void BindEntryPoints(HMODULE module, EntryPointSlots& slots) {
    for (const Binding& b : kBindings) {
        FARPROC address = module ? GetProcAddress(module, b.name) : nullptr;
        if (!address && module && b.fallback) address = GetProcAddress(module, b.fallback);
        b.store(slots, address);
    }
}
