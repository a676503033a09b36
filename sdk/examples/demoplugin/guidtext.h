// GUID text, the form in which scene IDs cross the interface:
// "{86F714CE-B376-45FB-847F-DCF81A4DB132}", 38 characters, braces, upper-case
// hexadecimal digits. IDs are compared as GUIDs, never as texts.
#pragma once

#include <windows.h>

#include <string>

namespace demoplugin {

// The ID that names no scene.
constexpr char kNoSceneGuidText[] = "{00000000-0000-0000-0000-000000000000}";

// The platform's GUID-to-text conversion, in 8-bit characters.
std::string GuidToText(const GUID& id);

// GUID text read back: its form is checked (38 characters, braces, hyphens in
// place, hexadecimal digits in either case), then the platform's text-to-GUID
// parser reads it. Throws zephyra::ConversionError "'<text>' kein gültiger Wert für
// GUID" for any other text, the empty one included.
GUID GuidFromText(const std::string& text);

}  // namespace demoplugin
