// The five host callbacks the tester hands to DLLCreate. Each one clears the
// info box Memo1 of the tester window (reached through Form1) and writes what
// it received into it; CallbackSetDLLValue also answers with a random channel
// value. They keep no state, stay valid for the whole run and behave the same
// before DLLCreate, after DLLDestroy or for a library that is no longer the
// current one. [ui-thread]
#pragma once

#include <zephyra/plugininterface.h>

namespace plugintester {

void KIT_CALL CallbackSetDLLValues(int address, int startValue, int endValue, int fadeTimeMs,
                                   int delayMs);
void KIT_CALL CallbackGetDLLValueEvent(int address, int value);
void KIT_CALL CallbackGetDLLNames(int address, const char* name);
// Answers a value from 0 to 255, drawn after re-seeding from the clock.
int KIT_CALL CallbackSetDLLValue(int address);
// Reads neither Data1 nor Data2; they stay the caller's.
void KIT_CALL CallbackSendMessage(KitMsgSlot msg, KitValue data1, KitValue data2);

// CallbackSetDLLValue's answer: re-seeds a generator from the clock (the
// performance counter, else the tick count) and draws uniformly from 0 to 255,
// so an answer never depends on earlier ones.
int RandomChannelValue();

// The five in the order DLLCreate takes them.
extern const HostCallbacks kTesterCallbacks;

}  // namespace plugintester
