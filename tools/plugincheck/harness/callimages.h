// The argument lists the checker pushes: the stack images of the entry points
// that take arguments, and the plain message values it sends.
#pragma once

#include <cstdint>

#include <zephyra/plugininterface.h>
#include "probes/stackprobe.h"

namespace plugincheck {

probes::StackImage CreateArgs(const HostCallbacks& callbacks);
probes::StackImage SendDataArgs(int address, int startValue, int endValue, int fadeTimeMs, const void* name);
probes::StackImage SendMessageArgs(KitMsgSlot msg, const KitValue& data1, const KitValue& data2);

// Values that own nothing, built from 16 zero bytes as every sender builds them.
KitValue IntegerImage(int32_t value);
KitValue ByteImage(uint8_t value);
KitValue BooleanImage(bool value);
KitValue EmptyTextImage();  // the empty text: text kind, payload 0
// A text value pointing at the characters of a counted block, as a sender
// pushes it (no count raised).
KitValue TextImage(const char* characters);
KitValue KindImage(VARTYPE type);  // any kind with a zero payload (empty, null, ...)

}  // namespace plugincheck
