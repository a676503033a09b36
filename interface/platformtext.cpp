/*
 * Converts between wide and 8-bit text by calling the Win32 converter twice, first for the size
 * and then for the characters. Formatting lets an Automation routine make a BSTR, holds it in an
 * owner and copies it into the code page; reading widens the text and hands it to the matching
 * parser. A failed format throws, while a failed reading comes back as a return value.
 */
#include "platformtext.h"

#include "conversionerrors.h"

#include <new>

namespace {

// Owns a BSTR that a platform routine returned.
class OwnedBstr {
public:
    OwnedBstr() = default;
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    ~OwnedBstr() { SysFreeString(bstr_); }
    BSTR* out() noexcept { return &bstr_; }
    // SysStringLen is 0 for a null BSTR, so an owner that received no string gives the empty text.
    AnsiText Ansi() const { return AnsiFromWide(bstr_, SysStringLen(bstr_)); }

private:
    BSTR bstr_ = nullptr;
};

std::wstring WideFromAnsi(const std::string& text) {
    int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], length);
    return wide;
}

void ThrowOnPlatformFailure(HRESULT result, VARTYPE type) {
    // Tested before the general failure, so that lack of memory is not reported as a kind without
    // a text form.
    if (result == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(result)) throw NoFormError(type, ValueForm::Text);
}

}  // namespace

AnsiText AnsiFromWide(const OLECHAR* chars, size_t length) {
    if (length == 0) return AnsiText();
    int size = static_cast<int>(length);
    int bytes = WideCharToMultiByte(CP_ACP, 0, chars, size, nullptr, 0, nullptr, nullptr);
    std::string text(bytes, '\0');
    WideCharToMultiByte(CP_ACP, 0, chars, size, &text[0], bytes, nullptr, nullptr);
    return AnsiText(text);
}

AnsiText PlatformBooleanText(VARIANT_BOOL flag) {
    OwnedBstr text;
    ThrowOnPlatformFailure(VarBstrFromBool(flag, LOCALE_USER_DEFAULT, 0, text.out()), VT_BOOL);
    return text.Ansi();
}

AnsiText PlatformText(const KitValue& value) {
    VARIANT source = value;  // only kinds that own nothing come here
    VARIANT result;
    VariantInit(&result);
    HRESULT status = VariantChangeTypeEx(&result, &source, LOCALE_USER_DEFAULT, 0, VT_BSTR);
    // The owner takes the string before the status is checked, so the throw below cannot leak it.
    // For the same reason result is never cleared: that would free the string twice.
    OwnedBstr text;
    *text.out() = result.vt == VT_BSTR ? result.bstrVal : nullptr;
    ThrowOnPlatformFailure(status, value.vt);
    return text.Ansi();
}

PlatformReading PlatformReadInteger(const std::string& text, int32_t& result) {
    LONG number = 0;
    HRESULT status = VarI4FromStr(WideFromAnsi(text).data(), LOCALE_USER_DEFAULT, 0, &number);
    if (status == DISP_E_OVERFLOW) return PlatformReading::OutOfRange;
    if (FAILED(status)) return PlatformReading::NoNumber;
    result = number;
    return PlatformReading::Number;
}

bool PlatformReadBoolean(const std::string& text, bool& result) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (FAILED(VarBoolFromStr(WideFromAnsi(text).data(), LOCALE_USER_DEFAULT, 0, &flag))) return false;
    // VARIANT_TRUE is -1, so the flag is compared with VARIANT_FALSE and not with 1.
    result = flag != VARIANT_FALSE;
    return true;
}
