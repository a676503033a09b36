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

GUID GuidFromText(const std::string& text) {
    // The text may hold any 8-bit characters; the parser reads wide ones.
    std::wstring wide(text.size(), L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length : 0);
    GUID id;
    if (FAILED(CLSIDFromString(wide.c_str(), &id)))
        throw zephyra::ConversionError("'" + text + "' kein gültiger Wert für GUID");
    return id;
}

}  // namespace demoplugin
