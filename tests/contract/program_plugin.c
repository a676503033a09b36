/* A program plugin's nine entry points as an author writes them in C11,
 * against the public headers alone. Compiled twice by the contract tests:
 * as it is, it must compile without a warning; with SEND_DATA_CONVENTION
 * defined as __cdecl, the definition of DLLSendData must not compile. */
#include <zephyra/messagesystem.h>
#include <zephyra/messagevalue.h>

#ifndef SEND_DATA_CONVENTION
#define SEND_DATA_CONVENTION KIT_CALL
#endif

static CallbackSendMessageFn sendMessage;
static int32_t lastTimecode;

void KIT_CALL DLLCreate(CallbackSetDLLValuesFn setDLLValues, CallbackGetDLLValueEventFn getDLLValueEvent,
                        CallbackGetDLLNamesFn getDLLNames, CallbackSetDLLValueFn setDLLValue,
                        CallbackSendMessageFn send) {
    (void)setDLLValues, (void)getDLLValueEvent, (void)getDLLNames, (void)setDLLValue;
    sendMessage = send;
}
void KIT_CALL DLLStart(void) {}
KitBool KIT_CALL DLLDestroy(void) {
    sendMessage = NULL;
    return 1;
}
const char *KIT_CALL DLLIdentify(void) { return KIT_KIND_PROGRAM_PLUGIN; }
const char *KIT_CALL DLLGetVersion(void) { return "1.0"; }
const char *KIT_CALL DLLGetName(void) { return "Contract"; }
void KIT_CALL DLLShow(void) {}
void SEND_DATA_CONVENTION DLLSendData(int address, int startValue, int endValue, int fadeTimeMs,
                                      const KitNameBlock *name) {
    (void)address, (void)startValue, (void)endValue, (void)fadeTimeMs, (void)name;
}
void KIT_CALL DLLSendMessage(KitMsgSlot msg, KitValue data1, KitValue data2) {
    KitFailure failure = {KIT_OK, NULL};
    KitStatus status = KitAdoptValue(&data1, &failure);
    if (status == KIT_OK) status = KitAdoptValue(&data2, &failure);
    switch (msg & 0xFF) {
        case MSG_AUDIO_TIMECODE:
            if (status == KIT_OK) status = KitValueToInteger(&data1, &lastTimecode, &failure);
            break;
        default: break;
    }
    KitReleaseValue(&data1);
    KitReleaseValue(&data2);
    if (status != KIT_OK) KitRaiseFailure(&failure);
}
