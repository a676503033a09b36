// The benchmark's baseline: empty stdcall functions in a DLL of their own,
// with the argument lists of DLLSendData and DLLSendMessage, so the ratio of
// a plugin call to them is what the plugin's own work costs.
#include <zephyra/plugininterface.h>

extern "C" {
void KIT_CALL EmptySendData(int, int, int, int, const KitNameBlock*) {}
void KIT_CALL EmptySendMessage(KitMsgSlot, KitValue, KitValue) {}
}
