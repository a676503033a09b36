/*
 * The contract between a host program and a plugin library.
 *
 * A plugin is a 32-bit x86 Windows DLL. The host loads it with LoadLibraryA,
 * finds each entry point by its exported name (undecorated, case-sensitive)
 * and calls it through a pointer of the type declared here; the plugin calls
 * back into the host through the five HostCallbacks it receives in DLLCreate.
 * Host and plugin compile this one header: it declares every entry point,
 * so a plugin's definition with another calling convention or argument list
 * does not compile. The names, their alternatives, argument bytes and which
 * plugin kind exports which are one table, in entrypoints.h.
 *
 * Threads. Every entry point and every callback is called on the host's
 * user-interface thread, synchronously, and only there. The tag [ui-thread]
 * below means exactly this. A callback may run while one of the host's calls
 * into the plugin is still in progress (the plugin's window is served by the
 * host's message loop), so both sides must be re-entrant on that thread.
 *
 * Failures. No entry point or callback returns an error code. An error inside
 * one leaves the call as a platform (structured) exception, never as a C++
 * exception: the two modules are linked with separate runtimes and a C++
 * exception cannot cross between them. The caller runs every call under a
 * structured-exception guard; a plugin in C++ runs each body under
 * zephyra::AtBoundary (<zephyra/boundary.hpp>), one in C raises its failures
 * with KitRaiseFailure (<zephyra/messagevalue.h>).
 *
 * Calling convention. Every function here is stdcall: arguments are pushed
 * last to first, each in at least one 32-bit slot, and the callee removes
 * them; the number of bytes removed is given with each type and in
 * entrypoints.h, and is part of the contract. A boolean result is one byte in AL; the upper
 * 24 bits of EAX are undefined, so a caller reads the low byte only and treats
 * any non-zero byte as true.
 */
#ifndef ZEPHYRA_PLUGININTERFACE_H
#define ZEPHYRA_PLUGININTERFACE_H

#include <windows.h>
#include <oaidl.h> /* VARIANT: the layout of a message value */

#include "entrypoints.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KIT_CALL __stdcall

/* ---- Limits -------------------------------------------------------------- */

/* Channel addresses run from 1 to KIT_CHANNEL_COUNT. */
#define KIT_CHANNEL_COUNT 512
/* A counted channel name: count byte, up to 254 characters, NUL; 256 bytes. */
#define KIT_NAME_BLOCK_SIZE 256
#define KIT_NAME_MAX_CHARS 254

/* ---- Shared types -------------------------------------------------------- */

/* A plugin's boolean result: one byte, 1 true, 0 false. */
typedef unsigned char KitBool;

/* Message number: an unsigned byte in a 32-bit argument slot. The receiver
 * reads the low 8 bits only (266 arrives as 10); the three upper bytes are
 * whatever the caller left there. */
typedef unsigned int KitMsgSlot;
typedef unsigned char KitMsg;

/* A message value (Data1, Data2): 16 bytes in the VARIANT layout, passed by
 * value as four consecutive stack slots. Its kinds, the counted text block and
 * the ownership rules are in messagevalue.h. The caller keeps its values for
 * the whole call and releases them afterwards; the callee adopts its own
 * reference on entry and releases it on every way out. */
typedef VARIANT KitValue;

/* Counted channel name, the last argument of DLLSendData: byte 0 holds N, the
 * number of bytes that follow (characters plus the NUL, 1 to 255); bytes 1 to
 * N-1 the characters; byte N the NUL. The empty name is the two bytes 1, 0;
 * a block whose byte 0 is 0 is the empty name as well. Owned by the caller,
 * valid for the call only: the receiver reads from byte 1 up to the first
 * NUL, never more than the 255 bytes after the count, does not otherwise use
 * N, and copies what it keeps. */
typedef struct KitNameBlock {
    unsigned char bytes[KIT_NAME_BLOCK_SIZE];
} KitNameBlock;

/* ---- Host callbacks ------------------------------------------------------ */
/* Host functions. The host owns them; they stay valid from before DLLCreate
 * until after DLLDestroy. A plugin calls them [ui-thread], synchronously, and
 * must not call them after DLLDestroy has returned. */

/* 1. A fade for one channel. 20 bytes. */
typedef void (KIT_CALL *CallbackSetDLLValuesFn)(int address, int startValue, int endValue,
                                                 int fadeTimeMs, int delayMs);
/* 2. A channel value event. 8 bytes. */
typedef void (KIT_CALL *CallbackGetDLLValueEventFn)(int address, int value);
/* 3. A channel name: a plain NUL-terminated text (or null), the caller's,
 * valid for the call only. 8 bytes. */
typedef void (KIT_CALL *CallbackGetDLLNamesFn)(int address, const char *name);
/* 4. Asks the host for a channel's value; the answer is 32-bit signed. 4 bytes. */
typedef int (KIT_CALL *CallbackSetDLLValueFn)(int address);
/* 5. A message to the host, laid out exactly as DLLSendMessage. 36 bytes. */
typedef void (KIT_CALL *CallbackSendMessageFn)(KitMsgSlot msg, KitValue data1, KitValue data2);

/* The five callbacks in their fixed order. DLLCreate receives them as five
 * separate arguments in this order, not as the address of this record. */
typedef struct HostCallbacks {
    CallbackSetDLLValuesFn CallbackSetDLLValues;
    CallbackGetDLLValueEventFn CallbackGetDLLValueEvent;
    CallbackGetDLLNamesFn CallbackGetDLLNames;
    CallbackSetDLLValueFn CallbackSetDLLValue;
    CallbackSendMessageFn CallbackSendMessage;
} HostCallbacks;

/* ---- Entry points -------------------------------------------------------- */
/* Exported by the plugin under exactly these names. All [ui-thread]. The
 * order in which a host calls them: DLLCreate, DLLStart (if exported),
 * DLLIdentify, then DLLShow (kind "Input") or DLLConfigure (kind "Output"),
 * then any of the others any number of times, DLLDestroy, FreeLibrary. */

/* The first call after loading. The plugin keeps the five callbacks until
 * DLLDestroy and creates its window, hidden. No argument is validated; null
 * means none. 20 bytes. DLLActivate is the alternative name a host looks up
 * when DLLCreate is not exported. */
typedef void (KIT_CALL *DLLCreateFn)(CallbackSetDLLValuesFn, CallbackGetDLLValueEventFn,
                                     CallbackGetDLLNamesFn, CallbackSetDLLValueFn,
                                     CallbackSendMessageFn);
/* Optional; called right after DLLCreate when exported. 0 bytes. */
typedef void (KIT_CALL *DLLStartFn)(void);
/* The last call before unloading: the plugin closes its window and forgets
 * the callbacks. Returns a boolean in AL that no host path reads. 0 bytes.
 * DLLDeactivate is the alternative name. */
typedef KitBool (KIT_CALL *DLLDestroyFn)(void);
/* DLLIdentify, DLLGetVersion, DLLGetName: a NUL-terminated text owned by the
 * plugin, unchanged and valid while the library is loaded, callable at any
 * time (also before DLLCreate). The host copies it and never frees it.
 * DLLIdentify answers the plugin kind: "Input" (program plugin, has DLLShow)
 * or "Output" (output plugin, has DLLConfigure and DLLAbout), compared whole
 * and case-sensitively. 0 bytes. */
typedef const char *(KIT_CALL *DLLTextFn)(void);
/* DLLShow, DLLConfigure, DLLAbout: no arguments, no result. DLLShow shows a
 * program plugin's window, non-modal, and returns once it is shown. 0 bytes. */
typedef void (KIT_CALL *DLLActionFn)(void);
/* One channel's new data: a fade from startValue to endValue over fadeTimeMs,
 * and the channel's counted name (caller's memory, valid for the call).
 * Addresses run from 1 to KIT_CHANNEL_COUNT. 20 bytes. */
typedef void (KIT_CALL *DLLSendDataFn)(int address, int startValue, int endValue,
                                       int fadeTimeMs, const KitNameBlock *name);
/* One message from the host: MSG in the low byte of its slot, Data1, Data2 by
 * value. The numbers are in messagesystem.h. 36 bytes. */
typedef void (KIT_CALL *DLLSendMessageFn)(KitMsgSlot msg, KitValue data1, KitValue data2);
/* Whether the plugin is sending at the moment, in AL. 0 bytes. */
typedef KitBool (KIT_CALL *DLLIsSendingFn)(void);

/* The entry points themselves, as a plugin defines them (extern "C",
 * KIT_CALL, exported by a .def file under the plain names; see
 * cmake/PluginAuthorKit.cmake). A host declares none of them: it looks them up
 * with GetProcAddress and calls them through the pointer types above. A test
 * library that breaks the contract on purpose (a result wider than its type,
 * a wrong convention) defines ZEPHYRA_NO_ENTRY_POINT_PROTOTYPES first. */
#ifndef ZEPHYRA_NO_ENTRY_POINT_PROTOTYPES
void KIT_CALL DLLCreate(CallbackSetDLLValuesFn setDLLValues, CallbackGetDLLValueEventFn getDLLValueEvent,
                        CallbackGetDLLNamesFn getDLLNames, CallbackSetDLLValueFn setDLLValue,
                        CallbackSendMessageFn sendMessage);
void KIT_CALL DLLActivate(CallbackSetDLLValuesFn setDLLValues, CallbackGetDLLValueEventFn getDLLValueEvent,
                          CallbackGetDLLNamesFn getDLLNames, CallbackSetDLLValueFn setDLLValue,
                          CallbackSendMessageFn sendMessage);
void KIT_CALL DLLStart(void);
KitBool KIT_CALL DLLDestroy(void);
KitBool KIT_CALL DLLDeactivate(void);
const char *KIT_CALL DLLIdentify(void);
const char *KIT_CALL DLLGetVersion(void);
const char *KIT_CALL DLLGetName(void);
void KIT_CALL DLLShow(void);
void KIT_CALL DLLConfigure(void);
void KIT_CALL DLLAbout(void);
void KIT_CALL DLLSendData(int address, int startValue, int endValue, int fadeTimeMs, const KitNameBlock *name);
void KIT_CALL DLLSendMessage(KitMsgSlot msg, KitValue data1, KitValue data2);
KitBool KIT_CALL DLLIsSending(void);
#endif

/* Argument bytes each callback removes from the stack. */
#define KIT_ARG_BYTES_SET_DLL_VALUES 20
#define KIT_ARG_BYTES_GET_DLL_VALUE_EVENT 8
#define KIT_ARG_BYTES_GET_DLL_NAMES 8
#define KIT_ARG_BYTES_SET_DLL_VALUE 4
/* CallbackSendMessage and DLLSendMessage: the MSG slot and two values. */
#define KIT_ARG_BYTES_SEND_MESSAGE 36

/* Argument bytes of each entry point, from the table: KIT_ARG_BYTES_DLLCreate
 * and so on (an alternative removes what its main name removes). */
#define KIT_ENTRY_BYTES_CONSTANT(name, alternative, bytes, result, program, output) KIT_ARG_BYTES_##name = bytes,
enum KitEntryPointBytes {
    ZEPHYRA_ENTRY_POINTS(KIT_ENTRY_BYTES_CONSTANT)
    KIT_ARG_BYTES_DLLActivate = KIT_ARG_BYTES_DLLCreate,
    KIT_ARG_BYTES_DLLDeactivate = KIT_ARG_BYTES_DLLDestroy
};
#undef KIT_ENTRY_BYTES_CONSTANT

/* Plugin kinds, as DLLIdentify returns them. */
#define KIT_KIND_PROGRAM_PLUGIN "Input"
#define KIT_KIND_OUTPUT_PLUGIN "Output"

/* ---- ABI facts ----------------------------------------------------------- */
#ifdef __cplusplus
#define KIT_STATIC_ASSERT static_assert
#else
#define KIT_STATIC_ASSERT _Static_assert
#endif
KIT_STATIC_ASSERT(sizeof(void *) == 4, "plugins are 32-bit x86");
KIT_STATIC_ASSERT(sizeof(KitValue) == 16, "a message value is 16 bytes");
KIT_STATIC_ASSERT(sizeof(KitNameBlock) == 256, "the counted name fits in 256 bytes");
KIT_STATIC_ASSERT(sizeof(KitMsgSlot) == 4 && sizeof(int) == 4, "every argument is one 32-bit slot");
KIT_STATIC_ASSERT(sizeof(HostCallbacks) == 5 * sizeof(void *), "five callback addresses, no padding");
KIT_STATIC_ASSERT(KIT_ARG_BYTES_SEND_MESSAGE == 4 + 2 * 16, "MSG slot plus two values");
KIT_STATIC_ASSERT(KIT_ARG_BYTES_DLLSendMessage == KIT_ARG_BYTES_SEND_MESSAGE, "both message calls have one layout");
KIT_STATIC_ASSERT(KIT_ARG_BYTES_DLLCreate == 5 * 4, "five callback addresses");
KIT_STATIC_ASSERT(KIT_ARG_BYTES_DLLSendData == 5 * 4, "four integers and the name's address");

#ifdef __cplusplus
}
#endif

#endif /* ZEPHYRA_PLUGININTERFACE_H */
