#include "channels.h"

#include <cstring>

std::string_view ChannelNameOf(const KitNameBlock* name) noexcept {
    if (name == nullptr || name->bytes[0] == 0) return {};
    const char* chars = reinterpret_cast<const char*>(name->bytes + 1);
    // strnlen stops at the NUL: a short block of the caller's is never read past it.
    return {chars, strnlen(chars, KIT_NAME_BLOCK_SIZE - 1)};
}

void StoreChannel(ChannelValueTable& values, ChannelNameTable& names, int address, int32_t value,
                  const KitNameBlock* name) {
    if (address < 1 || address > KIT_CHANNEL_COUNT) return;
    values[address - 1] = value;
    const std::string_view chars = ChannelNameOf(name);
    names[address - 1].assign(chars.data(), chars.size());
}
