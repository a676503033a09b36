/* The platform's texts and readings of values, in the user's default locale,
 * and the change between wide text and the system's 8-bit code page. */
#ifndef ZEPHYRA_CVALUES_PLATFORMTEXT_H
#define ZEPHYRA_CVALUES_PLATFORMTEXT_H

#include <zephyra/messagevalue.h>

/* The platform's text for a boolean (VarBstrFromBool, no flags). */
KitStatus KitPlatformBooleanText(VARIANT_BOOL flag, char **text, KitFailure *failure);

/* The platform's standard text of a value of a kind it knows (VT_R8 etc.)
 * that owns nothing. */
KitStatus KitPlatformText(const KitValue *value, char **text, KitFailure *failure);

/* Wide characters in the system's 8-bit code page, as a new block. */
KitStatus KitTextFromWide(const OLECHAR *chars, size_t length, char **text, KitFailure *failure);

/* How the platform reads a text as a 32-bit integer (VarI4FromStr). */
typedef enum KitPlatformReading { KIT_READ_NUMBER, KIT_READ_NO_NUMBER, KIT_READ_OUT_OF_RANGE } KitPlatformReading;
KitPlatformReading KitPlatformReadInteger(const char *chars, size_t length, int32_t *result);

/* Whether the platform reads the text as a boolean (VarBoolFromStr). */
KitBool KitPlatformReadBoolean(const char *chars, size_t length, KitBool *result);

#endif
