// The fourteen entry points as the host calls them. Each one packs its
// arguments into the words the host pushed, has the call written, forwards
// it to the real plugin's entry point and has the return written. Only the
// names the real plugin exports stay visible (exportcut.h).
#include <cstring>

#include <zephyra/plugininterface.h>

#include "sessionlines.h"
#include "forwarding.h"
#include "hostcallbacks.h"
#include "realplugin.h"
#include "sessionlog.h"

namespace recorder {

using namespace session;

namespace {

uint32_t Word(const void* p) noexcept { return reinterpret_cast<uint32_t>(p); }

// Nothing that owns memory lives in this frame across the plugin's call: a
// platform exception from the plugin unwinds through it without destructors.
uint32_t PassToPlugin(int entry, uint32_t* words) noexcept {
    WriteEvent(EntryCallLine(entry, words));
    if (entry == kDLLCreate || entry == kDLLActivate) HandOverCallbacks(words);
    Forwarded forwarded = Forward(Real().entries[entry], words, Entry(entry).words, Entry(entry).name, Side::Plugin);
    WriteEvent(EntryBackLine(entry, forwarded));
    return forwarded.eax;
}

void Create(int entry, CallbackSetDLLValuesFn a, CallbackGetDLLValueEventFn b, CallbackGetDLLNamesFn c,
            CallbackSetDLLValueFn d, CallbackSendMessageFn e) noexcept {
    uint32_t words[] = {Word(reinterpret_cast<const void*>(a)), Word(reinterpret_cast<const void*>(b)),
                        Word(reinterpret_cast<const void*>(c)), Word(reinterpret_cast<const void*>(d)),
                        Word(reinterpret_cast<const void*>(e))};
    PassToPlugin(entry, words);
}

const char* Text(int entry) noexcept { return reinterpret_cast<const char*>(PassToPlugin(entry, nullptr)); }
KitBool Boolean(int entry) noexcept { return static_cast<KitBool>(PassToPlugin(entry, nullptr)); }
void Action(int entry) noexcept { PassToPlugin(entry, nullptr); }

}  // namespace

}  // namespace recorder

using namespace recorder;

extern "C" {

void KIT_CALL DLLCreate(CallbackSetDLLValuesFn a, CallbackGetDLLValueEventFn b, CallbackGetDLLNamesFn c,
                        CallbackSetDLLValueFn d, CallbackSendMessageFn e) {
    Create(kDLLCreate, a, b, c, d, e);
}
void KIT_CALL DLLActivate(CallbackSetDLLValuesFn a, CallbackGetDLLValueEventFn b, CallbackGetDLLNamesFn c,
                          CallbackSetDLLValueFn d, CallbackSendMessageFn e) {
    Create(kDLLActivate, a, b, c, d, e);
}
void KIT_CALL DLLStart(void) { Action(kDLLStart); }
KitBool KIT_CALL DLLDestroy(void) { return Boolean(kDLLDestroy); }
KitBool KIT_CALL DLLDeactivate(void) { return Boolean(kDLLDeactivate); }
const char* KIT_CALL DLLIdentify(void) { return Text(kDLLIdentify); }
const char* KIT_CALL DLLGetVersion(void) { return Text(kDLLGetVersion); }
const char* KIT_CALL DLLGetName(void) { return Text(kDLLGetName); }
void KIT_CALL DLLShow(void) { Action(kDLLShow); }
void KIT_CALL DLLConfigure(void) { Action(kDLLConfigure); }
void KIT_CALL DLLAbout(void) { Action(kDLLAbout); }
KitBool KIT_CALL DLLIsSending(void) { return Boolean(kDLLIsSending); }

void KIT_CALL DLLSendData(int address, int startValue, int endValue, int fadeTimeMs, const KitNameBlock* name) {
    uint32_t words[] = {uint32_t(address), uint32_t(startValue), uint32_t(endValue), uint32_t(fadeTimeMs), Word(name)};
    PassToPlugin(kDLLSendData, words);
}

void KIT_CALL DLLSendMessage(KitMsgSlot msg, KitValue data1, KitValue data2) {
    uint32_t words[9];
    words[0] = msg;
    std::memcpy(words + 1, &data1, sizeof data1);
    std::memcpy(words + 5, &data2, sizeof data2);
    PassToPlugin(kDLLSendMessage, words);
}

}  // extern "C"
