/* Raising the kit's platform exception with a failure text. */
#include <zephyra/messagevalue.h>

#include <malloc.h>

void KitRaiseText(const char *text, size_t length) {
    /* The text lives in the raiser's frame, which stays in place while the
     * exception is dispatched: the catching guard copies it on its first pass. */
    ULONG_PTR args[2];
    args[0] = (ULONG_PTR)text;
    args[1] = length < KIT_MAX_RAISED_TEXT ? length : KIT_MAX_RAISED_TEXT;
    RaiseException(KIT_EXCEPTION_CODE, EXCEPTION_NONCONTINUABLE, 2, args);
    /* A noncontinuable exception never comes back here. */
    TerminateProcess(GetCurrentProcess(), KIT_EXCEPTION_CODE);
    for (;;) {
    }
}

void KitRaiseFailure(KitFailure *failure) {
    /* The umlaut as a code page 1252 escape: the same byte under every compiler. */
    static const char noMemory[] = "Nicht gen\xFCgend Arbeitsspeicher";
    const char *text = failure->text ? failure->text : noMemory;
    size_t length = failure->text ? KitTextLength(failure->text) : sizeof noMemory - 1;
    char *copy;
    if (length > KIT_MAX_RAISED_TEXT) length = KIT_MAX_RAISED_TEXT;
    copy = (char *)alloca(length + 1);
    memcpy(copy, text, length);
    copy[length] = '\0';
    KitClearFailure(failure);
    KitRaiseText(copy, length);
}
