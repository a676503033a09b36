// The texts of the conversion errors, in one place.
#pragma once

#include "messagevalue.h"

#include <string>

// "'<text>' ist kein gültiger Integerwert": a text, or the text form of a
// number, that has no 32-bit integer form.
ConversionError NotAnIntegerError(const std::string& text);

// A kind of value that has no text form or no integer form at all.
enum class ValueForm { Text, Integer };
ConversionError NoFormError(VARTYPE type, ValueForm form);
