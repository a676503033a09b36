// The message catalogue of <zephyra/messagesystem.h> as rows a C++ host
// reads: the number, the name, the direction, what Data1 and Data2 carry and
// Data1's range. What a plugin must send, what a host may send and how a
// number is named all come from here.
#pragma once

#include <zephyra/messagesystem.h>
#include <zephyra/messagevalue.h>

#include <cstddef>

namespace hostcontract {

struct MessageRow {
    KitMsg msg;
    const char* name;
    KitMessageDirection direction;
    KitMessageData data1;
    KitMessageData data2;
    int low, high;  // Data1's range; both 0 where the catalogue gives none

    bool ToHost() const { return (direction & KIT_MESSAGE_TO_HOST) != 0; }
    bool ToPlugin() const { return (direction & KIT_MESSAGE_TO_PLUGIN) != 0; }
    bool Ranged() const { return low != 0 || high != 0; }
};

#define HOSTCONTRACT_MESSAGE_ROW(name, number, direction, data1, data2, low, high) \
    {name, #name, KIT_MESSAGE_##direction, KIT_DATA_##data1, KIT_DATA_##data2, low, high},
inline constexpr MessageRow kMessageCatalogue[] = {ZEPHYRA_MESSAGES(HOSTCONTRACT_MESSAGE_ROW)};
#undef HOSTCONTRACT_MESSAGE_ROW

static_assert(sizeof kMessageCatalogue / sizeof kMessageCatalogue[0] == ZEPHYRA_MESSAGE_ROWS, "one row per message");

// The row of the number in the low byte of a MSG slot, or null.
inline const MessageRow* FindMessage(unsigned msg) {
    for (const MessageRow& row : kMessageCatalogue)
        if (row.msg == (msg & 0xFF)) return &row;
    return nullptr;
}

// The value kind a sender builds for a content of one kind; VT_EMPTY for the
// contents that name no single kind (a form, not read).
constexpr VARTYPE KindOf(KitMessageData data) {
    switch (data) {
    case KIT_DATA_INTEGER: return VT_I4;
    case KIT_DATA_BYTE:
    case KIT_DATA_BYTE_TO_HOST: return VT_UI1;
    case KIT_DATA_BOOLEAN: return VT_BOOL;
    case KIT_DATA_TEXT: return VT_ANSITEXT;
    case KIT_DATA_ARRAY: return VT_ARRAY | VT_I4;
    default: return VT_EMPTY;
    }
}

}  // namespace hostcontract
