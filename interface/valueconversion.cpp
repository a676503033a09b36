// The text form and the integer form of a value, for receivers. Besides the
// kinds the interface sends, any kind a host might send is read: the platform
// knows them, and a receiver must not fail on a number just for its width.
#include "messagevalue.h"

#include "conversionerrors.h"
#include "platformtext.h"
#include "textblock.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace {

// The whole-number kinds, widened; false for every other kind.
bool WholeNumberOf(const KitValue& value, int64_t& number) noexcept {
    switch (value.vt) {
        case VT_I1: number = static_cast<signed char>(value.cVal); return true;
        case VT_UI1: number = value.bVal; return true;
        case VT_I2: number = value.iVal; return true;
        case VT_UI2: number = value.uiVal; return true;
        case VT_I4: number = value.lVal; return true;
        case VT_UI4: number = value.ulVal; return true;
        case VT_I8: number = value.llVal; return true;
        default: return false;
    }
}

template <class Number>
bool FitsInteger(Number number) noexcept {
    return number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
}

// To the nearest integer, a half to the even neighbour, whatever rounding
// mode the caller left in the floating-point unit.
double RoundHalfEven(double number) noexcept {
    double below = std::floor(number);
    double fraction = number - below;
    bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0);
    return up ? below + 1.0 : below;
}

bool EqualsIgnoringCase(const std::string& text, const char* word) noexcept {
    size_t at = 0;
    for (; at < text.size() && word[at]; ++at) {
        if (std::tolower(static_cast<unsigned char>(text[at])) != std::tolower(static_cast<unsigned char>(word[at])))
            return false;
    }
    return at == text.size() && !word[at];
}

// Floating point, currency and date as one number (a date counts in days).
double FractionalNumberOf(const KitValue& value) noexcept {
    switch (value.vt) {
        case VT_R4: return value.fltVal;
        case VT_CY: return static_cast<double>(value.cyVal.int64) / 10000.0;
        default: return value.dblVal;  // VT_R8, VT_DATE
    }
}

std::string CharactersOf(const KitValue& textValue) {
    const char* chars = textValue.pcVal;
    return chars ? std::string(chars, HeaderOf(chars)->length) : std::string();
}

// A text's integer form: the platform's reading of a number, then ours, then
// a boolean word (1 for true).
int32_t TextValueToInteger(const std::string& text) {
    int32_t number = 0;
    bool platformMayRead = text.find('\0') == std::string::npos;  // it would stop at the NUL
    if (platformMayRead) {
        switch (PlatformReadInteger(text, number)) {
            case PlatformReading::Number: return number;
            case PlatformReading::OutOfRange: throw NotAnIntegerError(text);
            case PlatformReading::NoNumber: break;
        }
    }
    if (TryTextToInteger(text, number)) return number;
    bool flag = false;
    if (platformMayRead && PlatformReadBoolean(text, flag)) return flag ? 1 : 0;
    if (EqualsIgnoringCase(text, "True")) return 1;
    if (EqualsIgnoringCase(text, "False")) return 0;
    throw NotAnIntegerError(text);
}

}  // namespace

AnsiText ValueToText(const KitValue& value) {
    int64_t whole = 0;
    if (WholeNumberOf(value, whole)) return AnsiText(std::to_string(whole));
    switch (value.vt) {
        case VT_EMPTY: return AnsiText();
        case VT_ANSITEXT: return AnsiText::Share(value.pcVal);
        case VT_BOOL: return PlatformBooleanText(value.boolVal);
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE: return PlatformText(value);
        case VT_BSTR: return AnsiFromWide(value.bstrVal, SysStringLen(value.bstrVal));
        default: throw NoFormError(value.vt, ValueForm::Text);
    }
}

int32_t ValueToInteger(const KitValue& value) {
    int64_t whole = 0;
    if (WholeNumberOf(value, whole)) {
        if (!FitsInteger(whole)) throw NotAnIntegerError(std::to_string(whole));
        return static_cast<int32_t>(whole);
    }
    switch (value.vt) {
        case VT_EMPTY: return 0;
        case VT_BOOL: return value.boolVal != VARIANT_FALSE ? -1 : 0;
        case VT_ANSITEXT: return TextValueToInteger(CharactersOf(value));
        case VT_BSTR: return TextValueToInteger(ValueToText(value).str());
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE: {
            double rounded = RoundHalfEven(FractionalNumberOf(value));
            if (!FitsInteger(rounded)) throw NotAnIntegerError(ValueToText(value).str());
            return static_cast<int32_t>(rounded);
        }
        default: throw NoFormError(value.vt, ValueForm::Integer);
    }
}
