/* Filling a KitFailure, and the texts of the conversion errors, in one place. */
#ifndef ZEPHYRA_CVALUES_FAILURES_H
#define ZEPHYRA_CVALUES_FAILURES_H

#include <zephyra/messagevalue.h>

/* Sets the failure (when there is one) to `status` with a copy of the
 * NUL-terminated `text` (null: none) and returns `status`. */
KitStatus KitFail(KitFailure *failure, KitStatus status, const char *text);

/* "'<text>' ist kein gültiger Integerwert": a text, or the text form of a
 * number, that has no 32-bit integer form. */
KitStatus KitFailNotAnInteger(KitFailure *failure, const char *chars, size_t length);

/* A kind of value that has no text form or no integer form at all. */
typedef enum KitValueForm { KIT_FORM_TEXT, KIT_FORM_INTEGER } KitValueForm;
KitStatus KitFailNoForm(KitFailure *failure, VARTYPE type, KitValueForm form);

#endif
