// What the plugin does with what the host sends: the work of DLLSendMessage
// and DLLSendData for the current panel (the exports call these only once a
// panel exists).
#pragma once

#include "main.h"

#include <zephyra/plugininterface.h>

namespace demoplugin {

// Adopts data1 and data2 where they are (the export's own copies of the
// images the host pushed), acts on the low byte of msg and releases both on
// every way out: New, Open and Save write Label6, the audio time code
// Label17, the scene messages 26 to 30 go to the scene list, every other
// number is ignored. Throws zephyra::ConversionError when a value that is read has no
// form of the kind needed; no label is written then. The export turns that
// into the platform exception (zephyra::AtBoundary).
void ReceiveMessage(Tmainform& panel, KitMsgSlot msg, KitValue& data1, KitValue& data2);

// Keeps endValue and the counted name for the address; the start value and
// the fade time are not used. An address outside 1 to KIT_CHANNEL_COUNT is
// ignored: the tables have no entry for it. Inline, and it cannot fail, so
// the export's boundary costs nothing on this, the most frequent call.
inline void ReceiveChannelData(Tmainform& panel, int address, int /*startValue*/, int endValue,
                               int /*fadeTimeMs*/, const KitNameBlock* name) noexcept {
    StoreChannel(panel.ChannelValues, panel.ChannelNames, address, endValue, name);
}

}  // namespace demoplugin
