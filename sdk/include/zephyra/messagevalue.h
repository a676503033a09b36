/*
 * Message values in C: the layout of the 16-byte values that travel as Data1
 * and Data2, the counted text block a text value points to, the kit's
 * platform exception, and the small library (zephyra_cvalues) that builds,
 * adopts, releases and reads values, so that a plugin in C keeps the
 * ownership rules without writing them. The C++ runtime (<zephyra/values.hpp>)
 * wraps this same library.
 *
 * Layout (little-endian): bytes 0-1 type code, 2-7 reserved (0 when built,
 * never read), 8-15 payload. Kinds that cross the interface:
 *   VT_I4          0x0003  bytes 8-11: int32
 *   VT_UI1         0x0011  byte 8: uint8
 *   VT_BOOL        0x000B  bytes 8-9: 0xFFFF true, 0 false
 *   VT_ANSITEXT    0x0100  bytes 8-11: address of the characters of a counted
 *                          text block, or 0 for the empty text
 *   VT_ARRAY|VT_I4 0x2003  bytes 8-11: SAFEARRAY* (platform allocator)
 * The platform's own value routines (VariantCopy, VariantClear,
 * VariantChangeType) do not know VT_ANSITEXT: use the routines below.
 *
 * Counted text block: KitTextBlockHeader (count, length) right before the
 * characters, then a NUL after them. The payload, and every `char *` called a
 * text below, is the address of the characters. A count of
 * KIT_CONSTANT_TEXT_BLOCK marks a constant block, never counted or freed.
 * Each module that links this library allocates its blocks from a private
 * heap of its own and frees only blocks of that heap; counts change with
 * interlocked operations.
 *
 * Ownership across a call: the caller pushes a plain image of its values,
 * keeps them for the call and releases them afterwards. The callee's first
 * step is KitAdoptValue on Data1, then Data2; it releases both with
 * KitReleaseValue on every way out, also before it raises a failure. A
 * receiver that keeps a text beyond the call keeps a block of its own
 * (KitNewText from the characters), never the sender's block.
 *
 * Threads: [ui-thread], like every call of the contract (plugininterface.h).
 *
 * Failures: no routine here raises or throws. Each that can fail returns a
 * KitStatus and, when given a KitFailure, fills it with the failure's text;
 * the value or text it was to write is left as it was. A plugin hands the
 * failure to its caller with KitRaiseFailure, after releasing its values.
 */
#ifndef ZEPHYRA_MESSAGEVALUE_H
#define ZEPHYRA_MESSAGEVALUE_H

#include "fpwords.h"
#include "plugininterface.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The system's own text kind. */
#define VT_ANSITEXT ((VARTYPE)0x0100)

/* The kit's platform exception: 0xE0000000 (customer bit) + "KIT".
 * Parameter 0 is the address of the NUL-terminated failure text, valid while
 * the exception is dispatched; parameter 1 its length. */
#define KIT_EXCEPTION_CODE ((DWORD)0xE04B4954UL)
/* The longest text a raised failure carries; longer texts are cut. */
#define KIT_MAX_RAISED_TEXT 65535u

/* ---- Counted text block -------------------------------------------------- */

typedef struct KitTextBlockHeader {
    volatile LONG count; /* references; KIT_CONSTANT_TEXT_BLOCK: never counted or freed */
    LONG length;         /* characters, at least 1 */
} KitTextBlockHeader;

#define KIT_CONSTANT_TEXT_BLOCK (-1)

/* The header of the block whose characters start at `text` (not null). */
static inline KitTextBlockHeader *KitTextHeader(const char *text) {
    return (KitTextBlockHeader *)(void *)(text - sizeof(KitTextBlockHeader));
}

/* The number of characters of a text; 0 for the empty text (null). */
static inline size_t KitTextLength(const char *text) {
    return text ? (size_t)KitTextHeader(text)->length : 0u;
}

static inline int KitIsConstantText(const char *text) {
    return KitTextHeader(text)->count == KIT_CONSTANT_TEXT_BLOCK;
}

/* One reference more on a counted block of any module (not a constant one). */
static inline void KitReferenceText(char *text) {
    InterlockedIncrement(&KitTextHeader(text)->count);
}

/* Frees a block (its header) of this module's heap; a block this heap did not
 * allocate is left alone and counted (KitRefusedTextBlockFrees): freeing
 * another module's block through our heap would corrupt both. */
void KitFreeTextBlock(KitTextBlockHeader *block);

/* One reference less; the last one frees the block. Null (the empty text)
 * and constant blocks are left alone. Inline, like the value routines below
 * that use it: every call adopts and releases both values it carries. */
static inline void KitReleaseText(char *text) {
    if (!text || KitIsConstantText(text)) return;
    if (InterlockedDecrement(&KitTextHeader(text)->count) == 0) KitFreeTextBlock(KitTextHeader(text));
}

/* ---- Failures ------------------------------------------------------------ */

typedef enum KitStatus {
    KIT_OK = 0,
    KIT_NO_MEMORY,       /* an allocation failed; the failure has no text */
    KIT_NO_CONVERSION,   /* the value has no such form: "'%s' ist kein gültiger Integerwert" and its kin */
    KIT_REFUSED          /* the platform or a limit refused the request */
} KitStatus;

/* What failed, and its text: a counted text of this module that the holder
 * owns (null when there was no memory for it). Start from {KIT_OK, NULL};
 * release with KitClearFailure or hand it on with KitRaiseFailure. */
typedef struct KitFailure {
    KitStatus status;
    char *text;
} KitFailure;

void KitClearFailure(KitFailure *failure);

#ifdef __cplusplus
#define KIT_NORETURN [[noreturn]]
#else
#define KIT_NORETURN _Noreturn
#endif

/* Raises KIT_EXCEPTION_CODE with `length` characters of `text` (at most
 * KIT_MAX_RAISED_TEXT). The characters stay in this frame while the exception
 * is dispatched. Never returns; the frames it leaves run no C++ destructors,
 * so nothing that must be freed may still be held. */
KIT_NORETURN void KitRaiseText(const char *text, size_t length);

/* Raises the failure's text ("Nicht genügend Arbeitsspeicher" when it has
 * none) after copying it and clearing the failure. Never returns. */
KIT_NORETURN void KitRaiseFailure(KitFailure *failure);

/* ---- Texts --------------------------------------------------------------- */

/* A new block of this module with `length` characters and count 1, in
 * *text; the empty text (length 0) is null. */
KitStatus KitNewText(const char *chars, size_t length, char **text, KitFailure *failure);

/* A reference of our own on the block at `text`: the same block, counted,
 * or for a constant block a new block of this module. Null stays null. */
KitStatus KitShareText(char *text, char **shared, KitFailure *failure);

/* ---- Building values ----------------------------------------------------- */
/* Each builder first releases what the target holds (KitReleaseValue), then
 * writes 16 bytes: type code and payload, everything else 0. The target must
 * hold a value (16 zero bytes will do), never uninitialised memory. */

void KitMakeIntegerValue(KitValue *target, int32_t value);
void KitMakeByteValue(KitValue *target, uint8_t value);
void KitMakeBooleanValue(KitValue *target, int flag);
/* A text value with a new block holding `length` characters of `chars`. */
KitStatus KitMakeTextValue(KitValue *target, const char *chars, size_t length, KitFailure *failure);
/* A text value with one reference more on the block at `text` (null: the
 * empty text); the target may be the value that holds that block. */
void KitMakeSharedTextValue(KitValue *target, char *text);
/* A SAFEARRAY of VT_I4 elements with those bounds (type code 0x2003). */
KitStatus KitMakeArrayValue(KitValue *target, LONG lowerBound, LONG upperBound, KitFailure *failure);
KitStatus KitSetArrayElement(KitValue *target, LONG index, int32_t value, KitFailure *failure);

/* ---- Passing values across a call ---------------------------------------- */

/* The empty value, integers, bytes and booleans: their 16 bytes are all they
 * are, so adopting one does nothing and releasing one only zeroes it. */
static inline int KitOwnsNothing(VARTYPE type) {
    return type == VT_EMPTY || type == VT_I4 || type == VT_UI1 || type == VT_BOOL;
}

/* KitAdoptValue for a constant text block and the kinds the platform owns. */
KitStatus KitAdoptOtherValue(KitValue *value, KitFailure *failure);
/* KitReleaseValue, without the zeroing, for the kinds the platform owns. */
void KitReleasePlatformValue(KitValue *value);

/* Turns the image the caller pushed into a value of the callee's own:
 * integers, bytes and booleans as they are, a text value + 1 on its block's
 * count (a constant block copied into a new one), an array value copied
 * whole (VariantCopy); other kinds the platform owns are copied through it
 * as well. A failed adoption leaves the value empty: the image is still the
 * caller's, so there is nothing to release. */
static inline KitStatus KitAdoptValue(KitValue *value, KitFailure *failure) {
    if (KitOwnsNothing(value->vt)) return KIT_OK;
    if (value->vt == VT_ANSITEXT) {
        if (value->pcVal == NULL) return KIT_OK; /* the empty text has no block */
        if (!KitIsConstantText(value->pcVal)) {
            KitReferenceText(value->pcVal);
            return KIT_OK;
        }
    }
    return KitAdoptOtherValue(value, failure);
}

/* Empties a value: a text - 1 on its block's count (freed at 0 by its
 * module), an array VariantClear, then 16 zero bytes (type code 0). Safe on
 * an empty value. */
static inline void KitReleaseValue(KitValue *value) {
    if (value->vt == VT_ANSITEXT) {
        KitReleaseText(value->pcVal);
    } else if (!KitOwnsNothing(value->vt)) {
        KitReleasePlatformValue(value);
    }
    memset(value, 0, sizeof *value);
}

/* ---- Reading values ------------------------------------------------------ */

/* The integer form: the integer kinds as they are (failing outside 32 bits),
 * a boolean -1 or 0, a text the number it spells (the platform's reading,
 * then the kit's text-to-integer conversion, then a boolean word as 1 or 0),
 * floating point rounded half to even. Arrays and other kinds fail with
 * KIT_NO_CONVERSION. */
KitStatus KitValueToInteger(const KitValue *value, int32_t *result, KitFailure *failure);

/* The text form, as a counted text the caller owns and releases with
 * KitReleaseText (null: the empty text). A text value gives a reference on
 * the same block. */
KitStatus KitValueToText(const KitValue *value, char **text, KitFailure *failure);

/* The text-to-integer conversion of every number field: optional leading
 * blanks, optional sign, decimal digits, or hexadecimal digits after "$",
 * "x", "X", "0x", "0X"; nothing after the digits; signed 32-bit range. */
KitBool KitTryTextToInteger(const char *chars, size_t length, int32_t *result);
/* The same, failing with "'<text>' ist kein gültiger Integerwert". */
KitStatus KitTextToInteger(const char *chars, size_t length, int32_t *result, KitFailure *failure);

/* ---- The host's floating-point state ------------------------------------- */
/* A host may run with x87 exceptions unmasked: a program built with a VCL
 * toolchain runs under the control word 0x1372 (invalid operation, division
 * by zero and overflow unmasked; 64-bit precision, round to nearest), while
 * code built with this kit's compilers assumes all six exceptions masked.
 * Under the host's word a NaN compared or converted, a division by zero or an
 * overflow in the plugin raises a floating-point exception in the host's
 * process; and a plugin that changes the word and leaves it so changes the
 * host's own arithmetic. The step below keeps both apart; the C++ runtime
 * takes it in zephyra::AtBoundary and zephyra::AtHost, the form layer around
 * a plugin's window procedures. A plugin in C takes it itself:
 *
 *     void KIT_CALL DLLSendData(...) {
 *         KitPluginCode code;
 *         KitEnterPluginCode(&code);
 *         ... the plugin's own work ...
 *         KitLeavePluginCode(&code);   (also before KitRaiseFailure)
 *     }
 *
 * and around each call of a host callback:
 *
 *     KitHostCode callback;
 *     KitEnterHostCode(&callback);
 *     host.CallbackSendMessage(...);
 *     KitLeaveHostCode(&callback);
 *
 * Each loads the control word only where it differs, and reads the status
 * word only for a word that unmasks exceptions, so under a host that masks
 * everything already the step costs two reads of the control word. MXCSR is
 * left alone: code built for the x87 (this kit's compilers' default for
 * 32-bit x86) does not touch it; a plugin that changes it gives it back
 * itself. A platform exception that leaves plugin code between Enter and
 * Leave skips the Leave: the host's guard gives the host its word back.
 * [ui-thread] */

/* The x87 control word of the host whose call into the plugin is in
 * progress, while the plugin's code runs; 0 while host code runs (outside
 * every call, or inside a callback). Written by the Enter and Leave steps
 * below; one per module. */
extern uint16_t KitHostX87Word;

/* One stretch of plugin code: the control word it found (the host's, or the
 * plugin's own when plugin code reaches more of it, as a window procedure
 * that its own SendMessage runs), and the host word of the code around it. */
typedef struct KitPluginCode {
    uint16_t found;
    uint16_t outer;
} KitPluginCode;

/* One call of a host callback: the plugin's control word, and the host's. */
typedef struct KitHostCode {
    uint16_t own;
    uint16_t host;
} KitHostCode;

/* Gives the x87 control word `word` back: first clears the exception flags
 * that it unmasks (pending, they would fire in the next code that uses the
 * x87), then loads it if it differs. */
static inline void KitRestoreX87ControlWord(uint16_t word) {
    if ((word & KIT_X87_EXCEPTIONS) != KIT_X87_EXCEPTIONS && (KitX87StatusWord() & ~word & KIT_X87_EXCEPTIONS))
        KitClearX87Exceptions();
    if (KitX87ControlWord() != word) KitLoadX87ControlWord(word);
}

#ifndef ZEPHYRA_BENCH_WITHOUT_FLOATING_STEP
/* The first step of an entry point or a window procedure: notes the host's
 * word and masks all six x87 exceptions (precision and rounding stay the
 * host's). */
static inline void KitEnterPluginCode(KitPluginCode *code) {
    code->found = KitX87ControlWord();
    code->outer = KitHostX87Word;
    if (KitHostX87Word == 0) KitHostX87Word = code->found;
    if ((code->found & KIT_X87_EXCEPTIONS) != KIT_X87_EXCEPTIONS)
        KitLoadX87ControlWord((uint16_t)(code->found | KIT_X87_EXCEPTIONS));
}

/* The last step on every way out: clears what the plugin left pending and
 * gives the caller the word it had. */
static inline void KitLeavePluginCode(const KitPluginCode *code) {
    KitRestoreX87ControlWord(code->found);
    KitHostX87Word = code->outer;
}
#else
/* The benchmark's copy of a plugin without the step, to measure its cost. */
static inline void KitEnterPluginCode(KitPluginCode *code) { (void)code; }
static inline void KitLeavePluginCode(const KitPluginCode *code) { (void)code; }
#endif

/* Around a call of a host callback from plugin code: the host's callback
 * runs under the host's word, the plugin's code then under its own again. */
static inline void KitEnterHostCode(KitHostCode *call) {
    call->own = KitX87ControlWord();
    call->host = KitHostX87Word;
    if (KitHostX87Word != 0) KitRestoreX87ControlWord(KitHostX87Word);
    KitHostX87Word = 0;
}

static inline void KitLeaveHostCode(const KitHostCode *call) {
    KitRestoreX87ControlWord(call->own);
    KitHostX87Word = call->host;
}

/* Both floating-point words, for hosts that keep or judge them. */
typedef struct KitFloatingWords {
    uint32_t mxcsr;
    uint16_t x87;
} KitFloatingWords;

static inline KitFloatingWords KitCurrentFloatingWords(void) {
    KitFloatingWords words;
    words.mxcsr = KitMxcsr();
    words.x87 = KitX87ControlWord();
    return words;
}

static inline void KitRestoreFloatingWords(const KitFloatingWords *words) {
    KitRestoreX87ControlWord(words->x87);
    if (KitMxcsr() != words->mxcsr) KitLoadMxcsr(words->mxcsr);
}

/* ---- Observation (diagnostics and tests) --------------------------------- */

/* The blocks and bytes in use in this module's text heap (a heap walk). */
void KitTextHeapUsage(size_t *blocks, size_t *bytes);
/* Frees refused so far because the block was not from this module's heap. */
long KitRefusedTextBlockFrees(void);

KIT_STATIC_ASSERT(sizeof(KitTextBlockHeader) == 8, "count at -8, length at -4");
KIT_STATIC_ASSERT(offsetof(VARIANT, lVal) == 8, "the payload starts at byte 8");

#ifdef __cplusplus
}
#endif

#endif /* ZEPHYRA_MESSAGEVALUE_H */
