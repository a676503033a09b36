#include "binding.h"

#include <type_traits>

namespace plugintester {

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
    const char* fallback;  // looked up only when `name` is not exported; "" for none
    SlotStore store;
};

// In lookup order.
#define KIT_BINDING_ROW(name, alternative, bytes, result, program, output) \
    {#name, #alternative, Store<&EntryPointSlots::name>},
constexpr Binding kBindings[] = {ZEPHYRA_ENTRY_POINTS(KIT_BINDING_ROW)};
#undef KIT_BINDING_ROW

}  // namespace

void BindEntryPoints(HMODULE module, EntryPointSlots& slots) {
    for (const Binding& b : kBindings) {
        FARPROC address = module ? GetProcAddress(module, b.name) : nullptr;
        if (!address && module && *b.fallback) address = GetProcAddress(module, b.fallback);
        b.store(slots, address);
    }
}

}  // namespace plugintester
