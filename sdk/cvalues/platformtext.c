#include "platformtext.h"

#include "failures.h"
#include "textheap.h"

#include <stdlib.h>

/* The text as a NUL-terminated wide string from malloc; null when there is
 * no memory. */
static OLECHAR *WideFromAnsi(const char *chars, size_t length) {
    int size = (int)length;
    int wideLength = length ? MultiByteToWideChar(CP_ACP, 0, chars, size, NULL, 0) : 0;
    OLECHAR *wide = (OLECHAR *)malloc(((size_t)wideLength + 1) * sizeof(OLECHAR));
    if (!wide) return NULL;
    if (wideLength) MultiByteToWideChar(CP_ACP, 0, chars, size, wide, wideLength);
    wide[wideLength] = 0;
    return wide;
}

static KitStatus FailOnPlatformFailure(HRESULT result, VARTYPE type, KitFailure *failure) {
    if (result == E_OUTOFMEMORY) return KitFail(failure, KIT_NO_MEMORY, NULL);
    if (FAILED(result)) return KitFailNoForm(failure, type, KIT_FORM_TEXT);
    return KIT_OK;
}

/* Takes over a BSTR that a platform routine returned. */
static KitStatus TextFromBstr(BSTR bstr, char **text, KitFailure *failure) {
    KitStatus status = KitTextFromWide(bstr, SysStringLen(bstr), text, failure);
    SysFreeString(bstr);
    return status;
}

KitStatus KitTextFromWide(const OLECHAR *chars, size_t length, char **text, KitFailure *failure) {
    int size = (int)length;
    int bytes;
    KitStatus status;
    if (length == 0) {
        *text = NULL;
        return KIT_OK;
    }
    bytes = WideCharToMultiByte(CP_ACP, 0, chars, size, NULL, 0, NULL, NULL);
    status = KitNewTextSpace(bytes > 0 ? (size_t)bytes : 0, text, failure);
    if (status == KIT_OK && bytes > 0) WideCharToMultiByte(CP_ACP, 0, chars, size, *text, bytes, NULL, NULL);
    return status;
}

KitStatus KitPlatformBooleanText(VARIANT_BOOL flag, char **text, KitFailure *failure) {
    BSTR bstr = NULL;
    KitStatus status = FailOnPlatformFailure(VarBstrFromBool(flag, LOCALE_USER_DEFAULT, 0, &bstr), VT_BOOL, failure);
    if (status != KIT_OK) {
        SysFreeString(bstr);
        return status;
    }
    return TextFromBstr(bstr, text, failure);
}

KitStatus KitPlatformText(const KitValue *value, char **text, KitFailure *failure) {
    VARIANT source = *value; /* only kinds that own nothing come here */
    VARIANT result;
    HRESULT outcome;
    BSTR bstr;
    KitStatus status;
    VariantInit(&result);
    outcome = VariantChangeTypeEx(&result, &source, LOCALE_USER_DEFAULT, 0, VT_BSTR);
    bstr = result.vt == VT_BSTR ? result.bstrVal : NULL;
    status = FailOnPlatformFailure(outcome, value->vt, failure);
    if (status != KIT_OK) {
        SysFreeString(bstr);
        return status;
    }
    return TextFromBstr(bstr, text, failure);
}

KitPlatformReading KitPlatformReadInteger(const char *chars, size_t length, int32_t *result) {
    LONG number = 0;
    OLECHAR *wide = WideFromAnsi(chars, length);
    HRESULT status = wide ? VarI4FromStr(wide, LOCALE_USER_DEFAULT, 0, &number) : E_OUTOFMEMORY;
    free(wide);
    if (status == DISP_E_OVERFLOW) return KIT_READ_OUT_OF_RANGE;
    if (FAILED(status)) return KIT_READ_NO_NUMBER;
    *result = number;
    return KIT_READ_NUMBER;
}

KitBool KitPlatformReadBoolean(const char *chars, size_t length, KitBool *result) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    OLECHAR *wide = WideFromAnsi(chars, length);
    HRESULT status = wide ? VarBoolFromStr(wide, LOCALE_USER_DEFAULT, 0, &flag) : E_OUTOFMEMORY;
    free(wide);
    if (FAILED(status)) return 0;
    *result = flag != VARIANT_FALSE;
    return 1;
}
