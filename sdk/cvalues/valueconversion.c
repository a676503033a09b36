/* The text form and the integer form of a value, for receivers. Besides the
 * kinds the interface sends, any kind a host might send is read: the platform
 * knows them, and a receiver must not fail on a number just for its width. */
#include "failures.h"
#include "platformtext.h"

#include <ctype.h>
#include <math.h>

/* The whole-number kinds, widened; false for every other kind. */
static int WholeNumberOf(const KitValue *value, int64_t *number) {
    switch (value->vt) {
        case VT_I1: *number = (signed char)value->cVal; return 1;
        case VT_UI1: *number = value->bVal; return 1;
        case VT_I2: *number = value->iVal; return 1;
        case VT_UI2: *number = value->uiVal; return 1;
        case VT_I4: *number = value->lVal; return 1;
        case VT_UI4: *number = value->ulVal; return 1;
        case VT_I8: *number = value->llVal; return 1;
        default: return 0;
    }
}

/* Decimal digits of a whole number, a minus sign before a negative one. */
static size_t DecimalText(int64_t number, char digits[24]) {
    char reversed[24];
    size_t count = 0, length = 0;
    uint64_t magnitude = number < 0 ? (uint64_t)0 - (uint64_t)number : (uint64_t)number;
    do {
        reversed[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) digits[length++] = '-';
    while (count > 0) digits[length++] = reversed[--count];
    return length;
}

static KitStatus FailNotAnIntegerNumber(KitFailure *failure, int64_t number) {
    char digits[24];
    return KitFailNotAnInteger(failure, digits, DecimalText(number, digits));
}

/* To the nearest integer, a half to the even neighbour, whatever rounding
 * mode the caller left in the floating-point unit. */
static double RoundHalfEven(double number) {
    double below = floor(number);
    double fraction = number - below;
    int up = fraction > 0.5 || (fraction == 0.5 && fmod(below, 2.0) != 0.0);
    return up ? below + 1.0 : below;
}

static int EqualsIgnoringCase(const char *chars, size_t length, const char *word) {
    size_t at = 0;
    for (; at < length && word[at]; ++at) {
        if (tolower((unsigned char)chars[at]) != tolower((unsigned char)word[at])) return 0;
    }
    return at == length && !word[at];
}

/* Floating point, currency and date as one number (a date counts in days). */
static double FractionalNumberOf(const KitValue *value) {
    switch (value->vt) {
        case VT_R4: return value->fltVal;
        case VT_CY: return (double)value->cyVal.int64 / 10000.0;
        default: return value->dblVal; /* VT_R8, VT_DATE */
    }
}

/* A text's integer form: the platform's reading of a number, then ours, then
 * a boolean word (1 for true). */
static KitStatus TextToIntegerForm(const char *chars, size_t length, int32_t *result, KitFailure *failure) {
    int32_t number = 0;
    KitBool flag = 0;
    int platformMayRead = memchr(chars, '\0', length) == NULL; /* it would stop at the NUL */
    if (platformMayRead) {
        switch (KitPlatformReadInteger(chars, length, &number)) {
            case KIT_READ_NUMBER: *result = number; return KIT_OK;
            case KIT_READ_OUT_OF_RANGE: return KitFailNotAnInteger(failure, chars, length);
            case KIT_READ_NO_NUMBER: break;
        }
    }
    if (KitTryTextToInteger(chars, length, &number)) {
        *result = number;
        return KIT_OK;
    }
    if (platformMayRead && KitPlatformReadBoolean(chars, length, &flag)) {
        *result = flag ? 1 : 0;
        return KIT_OK;
    }
    if (EqualsIgnoringCase(chars, length, "True")) {
        *result = 1;
        return KIT_OK;
    }
    if (EqualsIgnoringCase(chars, length, "False")) {
        *result = 0;
        return KIT_OK;
    }
    return KitFailNotAnInteger(failure, chars, length);
}

KitStatus KitValueToText(const KitValue *value, char **text, KitFailure *failure) {
    int64_t whole = 0;
    if (WholeNumberOf(value, &whole)) {
        char digits[24];
        return KitNewText(digits, DecimalText(whole, digits), text, failure);
    }
    switch (value->vt) {
        case VT_EMPTY: *text = NULL; return KIT_OK;
        case VT_ANSITEXT: return KitShareText(value->pcVal, text, failure);
        case VT_BOOL: return KitPlatformBooleanText(value->boolVal, text, failure);
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE: return KitPlatformText(value, text, failure);
        case VT_BSTR: return KitTextFromWide(value->bstrVal, SysStringLen(value->bstrVal), text, failure);
        default: return KitFailNoForm(failure, value->vt, KIT_FORM_TEXT);
    }
}

/* The conversion error for a number outside 32 bits, naming its text form. */
static KitStatus FailNotAnIntegerText(const KitValue *value, KitFailure *failure) {
    char *text = NULL;
    KitStatus status = KitValueToText(value, &text, failure);
    if (status == KIT_OK) status = KitFailNotAnInteger(failure, text ? text : "", KitTextLength(text));
    KitReleaseText(text);
    return status;
}

KitStatus KitValueToInteger(const KitValue *value, int32_t *result, KitFailure *failure) {
    int64_t whole = 0;
    if (WholeNumberOf(value, &whole)) {
        if (whole < INT32_MIN || whole > INT32_MAX) return FailNotAnIntegerNumber(failure, whole);
        *result = (int32_t)whole;
        return KIT_OK;
    }
    switch (value->vt) {
        case VT_EMPTY: *result = 0; return KIT_OK;
        case VT_BOOL: *result = value->boolVal != VARIANT_FALSE ? -1 : 0; return KIT_OK;
        case VT_ANSITEXT:
            return TextToIntegerForm(value->pcVal ? value->pcVal : "", KitTextLength(value->pcVal), result, failure);
        case VT_BSTR: {
            char *text = NULL;
            KitStatus status = KitValueToText(value, &text, failure);
            if (status == KIT_OK) status = TextToIntegerForm(text ? text : "", KitTextLength(text), result, failure);
            KitReleaseText(text);
            return status;
        }
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE: {
            double rounded = RoundHalfEven(FractionalNumberOf(value));
            if (rounded >= INT32_MIN && rounded <= INT32_MAX) {
                *result = (int32_t)rounded;
                return KIT_OK;
            }
            return FailNotAnIntegerText(value, failure);
        }
        default: return KitFailNoForm(failure, value->vt, KIT_FORM_INTEGER);
    }
}
