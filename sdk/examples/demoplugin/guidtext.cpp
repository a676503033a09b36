#include "guidtext.h"

#include <zephyra/values.hpp>

#include <objbase.h>

#include <new>

namespace demoplugin {

std::string GuidToText(const GUID& id) {
    LPOLESTR wide = nullptr;
    if (FAILED(StringFromCLSID(id, &wide))) throw std::bad_alloc();
    // GUID text is plain ASCII, so narrowing each character is exact.
    std::string text;
    for (const wchar_t* c = wide; *c != L'\0'; ++c) text += static_cast<char>(*c);
    CoTaskMemFree(wide);
    return text;
}

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Braces around hexadecimal digits in groups 8-4-4-4-12, joined by hyphens.
// The platform's parser alone would also take the empty text and a
// registered ProgID ("Scripting.Dictionary") for a GUID.
bool IsGuidText(const std::string& text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        if (hyphen ? text[i] != '-' : !IsHexDigit(text[i])) return false;
    }
    return true;
}

}  // namespace

GUID GuidFromText(const std::string& text) {
    GUID id;
    if (IsGuidText(text)) {
        // Plain ASCII now, so each character widens as it is.
        const std::wstring wide(text.begin(), text.end());
        if (SUCCEEDED(CLSIDFromString(wide.c_str(), &id))) return id;
    }
    throw zephyra::ConversionError("'" + text + "' kein gültiger Wert für GUID");
}

}  // namespace demoplugin
