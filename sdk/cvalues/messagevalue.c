/* Building, adopting and releasing message values. */
#include "failures.h"

#include <limits.h>
#include <stdio.h>

#define KIT_INTEGER_ARRAY ((VARTYPE)(VT_ARRAY | VT_I4))

/* Kinds whose payload points at something the platform allocated and that
 * only the platform copies and frees. By-reference kinds point at the
 * sender's memory and own nothing. */
static int OwnsPlatformData(VARTYPE type) {
    if (type & VT_BYREF) return 0;
    if (type & VT_ARRAY) return 1;
    return type == VT_BSTR || type == VT_DISPATCH || type == VT_UNKNOWN || type == VT_RECORD;
}

/* Releases the target and gives it a type code on 16 zero bytes. */
static KitValue *Rebuilt(KitValue *target, VARTYPE type) {
    KitReleaseValue(target);
    target->vt = type;
    return target;
}

/* A copy through the platform of a kind it owns; the image stays the sender's. */
static KitStatus AdoptPlatformValue(KitValue *value, KitFailure *failure) {
    VARIANT copy;
    VARTYPE type = value->vt;
    char message[80];
    VariantInit(&copy);
    if (SUCCEEDED(VariantCopy(&copy, value))) {
        *value = copy;
        return KIT_OK;
    }
    memset(value, 0, sizeof *value);
    snprintf(message, sizeof message, "Der Wert vom Typ 0x%04X konnte nicht \xFC" "bernommen werden", (unsigned)type);
    return KitFail(failure, KIT_REFUSED, message);
}

void KitMakeIntegerValue(KitValue *target, int32_t value) { Rebuilt(target, VT_I4)->lVal = value; }

void KitMakeByteValue(KitValue *target, uint8_t value) { Rebuilt(target, VT_UI1)->bVal = value; }

void KitMakeBooleanValue(KitValue *target, int flag) {
    Rebuilt(target, VT_BOOL)->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
}

void KitMakeSharedTextValue(KitValue *target, char *text) {
    /* The new reference comes first: the target may hold the text's block. */
    if (text) KitReferenceText(text);
    Rebuilt(target, VT_ANSITEXT)->pcVal = text;
}

KitStatus KitMakeTextValue(KitValue *target, const char *chars, size_t length, KitFailure *failure) {
    char *text = NULL;
    KitStatus status = KitNewText(chars, length, &text, failure);
    if (status != KIT_OK) return status;
    Rebuilt(target, VT_ANSITEXT)->pcVal = text;
    return KIT_OK;
}

static KitStatus FailArray(KitFailure *failure, const char *format, LONG first, LONG second) {
    char message[96];
    snprintf(message, sizeof message, format, (long)first, (long)second);
    return KitFail(failure, KIT_REFUSED, message);
}

KitStatus KitMakeArrayValue(KitValue *target, LONG lowerBound, LONG upperBound, KitFailure *failure) {
    /* The platform computes the size in 32 bits: a count whose bytes do not
     * fit would wrap into a small array. */
    long long count = (long long)upperBound - lowerBound + 1;
    int sizeFits = count >= 0 && count <= (long long)(ULONG_MAX / sizeof(LONG));
    SAFEARRAYBOUND bound;
    SAFEARRAY *array;
    bound.cElements = (ULONG)count;
    bound.lLbound = lowerBound;
    array = sizeFits ? SafeArrayCreate(VT_I4, 1, &bound) : NULL;
    if (!array) return FailArray(failure, "Das Array [%ld..%ld] konnte nicht angelegt werden", lowerBound, upperBound);
    Rebuilt(target, KIT_INTEGER_ARRAY)->parray = array;
    return KIT_OK;
}

KitStatus KitSetArrayElement(KitValue *target, LONG index, int32_t value, KitFailure *failure) {
    LONG element = value;
    if (target->vt != KIT_INTEGER_ARRAY || !target->parray || SafeArrayGetDim(target->parray) != 1)
        return KitFail(failure, KIT_REFUSED, "Der Wert ist kein Array ganzer Zahlen");
    if (FAILED(SafeArrayPutElement(target->parray, &index, &element)))
        return FailArray(failure, "Das Arrayelement %ld konnte nicht gesetzt werden", index, 0);
    return KIT_OK;
}

KitStatus KitAdoptOtherValue(KitValue *value, KitFailure *failure) {
    if (value->vt == VT_ANSITEXT) {
        char *shared = NULL;
        KitStatus status = KitShareText(value->pcVal, &shared, failure);
        if (status != KIT_OK) {
            memset(value, 0, sizeof *value); /* the image is still the sender's: nothing of ours to release */
            return status;
        }
        value->pcVal = shared;
    } else if (OwnsPlatformData(value->vt)) {
        return AdoptPlatformValue(value, failure);
    }
    return KIT_OK;
}

void KitReleasePlatformValue(KitValue *value) {
    if (OwnsPlatformData(value->vt)) VariantClear(value);
}
