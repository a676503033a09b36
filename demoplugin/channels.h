// The channel tables: the latest value and name the host sent for each
// channel address (DLLSendData). Nothing in the plugin reads them back.
#pragma once

#include "plugininterface.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Entry a - 1 holds address a.
using ChannelValueTable = std::array<int32_t, KIT_CHANNEL_COUNT>;
using ChannelNameTable = std::array<std::string, KIT_CHANNEL_COUNT>;

// The characters of a counted channel name: from byte 1 up to the first NUL,
// never more than the 255 bytes after the count byte. A null block, or a zero
// count byte whatever follows it, reads as the empty name. The view points
// into the caller's block.
std::string_view ChannelNameOf(const KitNameBlock* name) noexcept;

// Stores `value` and a copy of the name under `address`. An address outside
// 1 to KIT_CHANNEL_COUNT has no entry and is ignored. Reuses the entry's
// storage, so a name no longer than the one before allocates nothing.
void StoreChannel(ChannelValueTable& values, ChannelNameTable& names, int address, int32_t value,
                  const KitNameBlock* name);
