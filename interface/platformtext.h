// The platform's texts and readings of values, in the user's default locale,
// and the change between wide text and the system's 8-bit code page.
#pragma once

#include "messagevalue.h"

#include <string>

// The platform's text for a boolean (VarBstrFromBool, no flags).
AnsiText PlatformBooleanText(VARIANT_BOOL flag);

// The platform's standard text of a value of a kind it knows (VT_R8 etc.).
AnsiText PlatformText(const KitValue& value);

// Wide characters in the system's 8-bit code page.
AnsiText AnsiFromWide(const OLECHAR* chars, size_t length);

// How the platform reads a text as a 32-bit integer (VarI4FromStr).
enum class PlatformReading { Number, NoNumber, OutOfRange };
PlatformReading PlatformReadInteger(const std::string& text, int32_t& result);

// Whether the platform reads the text as a boolean (VarBoolFromStr).
bool PlatformReadBoolean(const std::string& text, bool& result);
