#include "failures.h"
#include "textheap.h"

#include <stdio.h>

/* A failure text made of up to three pieces, as a block of this module. */
static KitStatus FailWithPieces(KitFailure *failure, KitStatus status, const char *const pieces[3],
                                const size_t lengths[3]) {
    size_t total = lengths[0] + lengths[1] + lengths[2];
    char *text = NULL;
    KitFailure noText = {KIT_OK, NULL};
    if (!failure) return status;
    KitClearFailure(failure);
    failure->status = status;
    if (total == 0 || KitNewTextSpace(total, &text, &noText) != KIT_OK) return status;
    memcpy(text, pieces[0], lengths[0]);
    memcpy(text + lengths[0], pieces[1], lengths[1]);
    memcpy(text + lengths[0] + lengths[1], pieces[2], lengths[2]);
    failure->text = text;
    return status;
}

KitStatus KitFail(KitFailure *failure, KitStatus status, const char *text) {
    const char *pieces[3] = {text ? text : "", "", ""};
    size_t lengths[3] = {text ? strlen(text) : 0, 0, 0};
    return FailWithPieces(failure, status, pieces, lengths);
}

KitStatus KitFailNotAnInteger(KitFailure *failure, const char *chars, size_t length) {
    /* Umlauts as code page 1252 escapes: the same bytes under every compiler. */
    static const char tail[] = "' ist kein g\xFCltiger Integerwert";
    const char *pieces[3] = {"'", chars, tail};
    size_t lengths[3] = {1, length, sizeof tail - 1};
    return FailWithPieces(failure, KIT_NO_CONVERSION, pieces, lengths);
}

KitStatus KitFailNoForm(KitFailure *failure, VARTYPE type, KitValueForm form) {
    char message[96];
    snprintf(message, sizeof message, "Ung\xFCltige Typumwandlung: ein Wert vom Typ 0x%04X hat keine %s",
             (unsigned)type, form == KIT_FORM_TEXT ? "Textform" : "Integerform");
    return KitFail(failure, KIT_NO_CONVERSION, message);
}

void KitClearFailure(KitFailure *failure) {
    KitReleaseText(failure->text);
    failure->text = NULL;
    failure->status = KIT_OK;
}
