/* A program plugin in plain C: a window of its own that DLLShow opens, the
 * three texts, the last channel's data, and the host's time code and New,
 * Open and Save messages shown in the window's caption. It reads message
 * values with the C value library (<zephyra/messagevalue.h>, zephyra_cvalues)
 * and is made a plugin DLL by zephyra_plugin() (cmake/PluginAuthorKit.cmake). */
#include <zephyra/messagesystem.h>
#include <zephyra/messagevalue.h>

#include <stdio.h>

static HostCallbacks host;
static HWND window;

static void ShowLine(const char *line) {
    if (window != NULL) SetWindowTextA(window, line);
}

/* A host sends every channel each frame, 512 calls in 22.7 ms at 44 frames a
 * second: DLLSendData only keeps its line, and a timer shows the latest. */
enum { kChannelLineTimer = 1, kChannelLineMs = 100 };
static char channelLine[KIT_NAME_MAX_CHARS + 64];
static int channelLineNew;

static void CALLBACK ShowChannelLine(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
    (void)hwnd, (void)msg, (void)id, (void)time;
    if (!channelLineNew) return;
    channelLineNew = 0;
    ShowLine(channelLine);
}

void KIT_CALL DLLCreate(CallbackSetDLLValuesFn setDLLValues, CallbackGetDLLValueEventFn getDLLValueEvent,
                        CallbackGetDLLNamesFn getDLLNames, CallbackSetDLLValueFn setDLLValue,
                        CallbackSendMessageFn sendMessage) {
    host.CallbackSetDLLValues = setDLLValues;
    host.CallbackGetDLLValueEvent = getDLLValueEvent;
    host.CallbackGetDLLNames = getDLLNames;
    host.CallbackSetDLLValue = setDLLValue;
    host.CallbackSendMessage = sendMessage;
    if (window == NULL)
        window = CreateWindowExA(0, "STATIC", "C plugin", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 120,
                                 NULL, NULL, NULL, NULL);
    if (window != NULL) SetTimer(window, kChannelLineTimer, kChannelLineMs, ShowChannelLine);
}

void KIT_CALL DLLStart(void) {}

KitBool KIT_CALL DLLDestroy(void) {
    static const HostCallbacks none;
    if (window != NULL) {
        KillTimer(window, kChannelLineTimer);
        ShowWindow(window, SW_HIDE);
    }
    host = none; /* no callback after DLLDestroy */
    return 1;
}

const char *KIT_CALL DLLIdentify(void) { return KIT_KIND_PROGRAM_PLUGIN; }
const char *KIT_CALL DLLGetVersion(void) { return "1.0"; }
const char *KIT_CALL DLLGetName(void) { return "C plugin"; }

void KIT_CALL DLLShow(void) {
    if (window != NULL) ShowWindow(window, SW_SHOW);
}

void KIT_CALL DLLSendData(int address, int startValue, int endValue, int fadeTimeMs, const KitNameBlock *name) {
    /* The name is the caller's for this call only: the line takes a copy. A
     * block whose count byte is 0 is the empty name; the NUL lies within the
     * 255 bytes after the count. */
    const char *chars = "";
    int length = 0;
    if (name != NULL && name->bytes[0] != 0) {
        chars = (const char *)name->bytes + 1;
        length = (int)strnlen(chars, KIT_NAME_MAX_CHARS);
    }
    snprintf(channelLine, sizeof channelLine, "Kanal %d: %d -> %d in %d ms, %.*s", address, startValue, endValue,
             fadeTimeMs, length, chars);
    channelLineNew = 1;
}

/* The caption for one message, or KIT_OK without one for a message this
 * plugin does not show. */
static KitStatus DescribeMessage(unsigned char msg, const KitValue *data1, char *line, size_t size,
                                 KitFailure *failure) {
    KitStatus status = KIT_OK;
    switch (msg) {
        case MSG_AUDIO_TIMECODE: {
            int32_t timecode = 0;
            status = KitValueToInteger(data1, &timecode, failure);
            if (status == KIT_OK) snprintf(line, size, "Timecode %ld", (long)timecode);
            break;
        }
        case MSG_NEW:
        case MSG_OPEN:
        case MSG_SAVE: {
            static const char *const names[] = {"MSG_NEW", "MSG_OPEN", "MSG_SAVE"};
            char *text = NULL;
            status = KitValueToText(data1, &text, failure);
            if (status == KIT_OK) snprintf(line, size, "%s, %s", names[msg - MSG_NEW], text ? text : "");
            KitReleaseText(text);
            break;
        }
        default: break;
    }
    return status;
}

void KIT_CALL DLLSendMessage(KitMsgSlot msg, KitValue data1, KitValue data2) {
    /* The images are the caller's: adopt both first, release both on every
     * way out, and raise a failure only once nothing is held. A value of a
     * floating-point kind is converted here: under the host's floating-point
     * step, so that a NaN ends in the conversion error, never in a
     * floating-point exception in the host. */
    KitPluginCode code;
    KitFailure failure = {KIT_OK, NULL};
    char line[160] = "";
    KitStatus status;
    KitEnterPluginCode(&code);
    status = KitAdoptValue(&data1, &failure);
    if (status == KIT_OK) {
        status = KitAdoptValue(&data2, &failure);
        if (status == KIT_OK)
            status = DescribeMessage((unsigned char)(msg & 0xFF), &data1, line, sizeof line, &failure);
        KitReleaseValue(&data2); /* empty after a failed adoption */
    }
    /* Never Data2 here: after a failed adoption of Data1 it still holds the
     * caller's image, and releasing it would drop the caller's reference. */
    KitReleaseValue(&data1);
    KitLeavePluginCode(&code);
    if (status != KIT_OK) KitRaiseFailure(&failure);
    if (line[0] != '\0') ShowLine(line);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    /* A window belongs to the thread that made it; at process exit (reserved
     * set) that thread may be gone already. */
    if (reason == DLL_PROCESS_DETACH && reserved == NULL && window != NULL) DestroyWindow(window);
    return TRUE;
}
