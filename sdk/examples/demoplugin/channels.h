// The channel tables: the latest value and name the host sent for each
// channel address (DLLSendData). Nothing in the plugin reads them back.
#pragma once

#include <zephyra/plugininterface.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace demoplugin {

// One channel's name: the panel's own copy, in place. It holds the longest
// name a block can carry, so storing a name never allocates.
struct ChannelName {
    uint8_t length = 0;
    char chars[KIT_NAME_BLOCK_SIZE - 1];

    // Copies the characters of a counted channel name: from byte 1 up to the
    // first NUL, never more than the 255 bytes after the count byte. A null
    // block, or a zero count byte whatever follows it, gives the empty name.
    void Assign(const KitNameBlock* name) noexcept;
    std::string_view View() const noexcept { return {chars, length}; }
};
static_assert(sizeof(ChannelName) == KIT_NAME_BLOCK_SIZE, "a length and 255 characters");

// Entry a - 1 holds address a.
using ChannelValueTable = std::array<int32_t, KIT_CHANNEL_COUNT>;
using ChannelNameTable = std::array<ChannelName, KIT_CHANNEL_COUNT>;

// Stores `value` and a copy of the name under `address`. An address outside
// 1 to KIT_CHANNEL_COUNT has no entry and is ignored. Inline: DLLSendData is
// the most frequent call, and all of it but the copy is these few lines.
inline void StoreChannel(ChannelValueTable& values, ChannelNameTable& names, int address, int32_t value,
                         const KitNameBlock* name) noexcept {
    if (address < 1 || address > KIT_CHANNEL_COUNT) return;
    values[address - 1] = value;
    names[address - 1].Assign(name);
}

}  // namespace demoplugin
