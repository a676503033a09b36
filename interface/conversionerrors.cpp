/*
 * Builds the conversion errors and returns them; throwing is left to the caller.
 */
#include "conversionerrors.h"

#include <cstdio>

ConversionError NotAnIntegerError(const std::string& text) {
    return ConversionError("'" + text + "' ist kein gültiger Integerwert");
}

ConversionError NoFormError(VARTYPE type, ValueForm form) {
    char message[96];
    // snprintf bounds the text to 96 bytes, NUL included; an integer array prints as 0x2003.
    std::snprintf(message, sizeof message, "Ungültige Typumwandlung: ein Wert vom Typ 0x%04X hat keine %s",
                  static_cast<unsigned>(type), form == ValueForm::Text ? "Textform" : "Integerform");
    return ConversionError(message);
}
