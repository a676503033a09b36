// Two system libraries the program needs only after its window is up load at
// their first call: oleaut32 (with ole32 behind it) for the message values of
// "DLLSendMessage", comdlg32 (with shell32 behind it) for "Plugin laden".
// As plain imports they cost about a fifth of the start-up time under Wine
// (bench/startup.sh). Linked into the program only; the tests that build the
// window in their own process import them as usual.
#include "lazyimport_gcc.h"

#include <commdlg.h>
#include <oleauto.h>

#include <string>

namespace plugintester {

FARPROC ResolveLazyImport(const char* library, const char* function) {
    // From the system folder only: a file of the same name planted in the
    // current folder or beside the program is never loaded in its place.
    HMODULE module = LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC address = module ? GetProcAddress(module, function) : nullptr;
    if (!address) FatalAppExitA(0, (std::string(function) + " fehlt in " + library).c_str());
    return address;
}

}  // namespace plugintester

// Every function of the two libraries that the program calls. One missing
// here is imported as usual, and its library loads at start again.
KIT_LAZY_IMPORT("oleaut32.dll", SafeArrayCreate, 12, SAFEARRAY*, (VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds),
                (vt, dims, bounds));
KIT_LAZY_IMPORT("oleaut32.dll", SafeArrayGetDim, 4, UINT, (SAFEARRAY * array), (array));
KIT_LAZY_IMPORT("oleaut32.dll", SafeArrayPutElement, 12, HRESULT, (SAFEARRAY * array, LONG* indices, void* value),
                (array, indices, value));
KIT_LAZY_IMPORT("oleaut32.dll", VariantInit, 4, void, (VARIANTARG * value), (value));
KIT_LAZY_IMPORT("oleaut32.dll", VariantClear, 4, HRESULT, (VARIANTARG * value), (value));
KIT_LAZY_IMPORT("oleaut32.dll", VariantCopy, 8, HRESULT, (VARIANTARG * target, VARIANTARG* source), (target, source));
KIT_LAZY_IMPORT("oleaut32.dll", SysFreeString, 4, void, (BSTR text), (text));
KIT_LAZY_IMPORT("oleaut32.dll", SysStringLen, 4, UINT, (BSTR text), (text));
KIT_LAZY_IMPORT("oleaut32.dll", VariantChangeTypeEx, 20, HRESULT,
                (VARIANTARG * target, VARIANTARG* source, LCID locale, USHORT flags, VARTYPE kind),
                (target, source, locale, flags, kind));
KIT_LAZY_IMPORT("oleaut32.dll", VarI4FromStr, 16, HRESULT, (OLECHAR * text, LCID locale, ULONG flags, LONG* value),
                (text, locale, flags, value));
KIT_LAZY_IMPORT("oleaut32.dll", VarBoolFromStr, 16, HRESULT,
                (OLECHAR * text, LCID locale, ULONG flags, VARIANT_BOOL* value), (text, locale, flags, value));
KIT_LAZY_IMPORT("oleaut32.dll", VarBstrFromBool, 16, HRESULT, (VARIANT_BOOL value, LCID locale, ULONG flags, BSTR* text),
                (value, locale, flags, text));
KIT_LAZY_IMPORT("comdlg32.dll", GetOpenFileNameA, 4, BOOL, (LPOPENFILENAMEA dialog), (dialog));
