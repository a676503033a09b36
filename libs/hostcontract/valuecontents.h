// What a message value holds, read as a host reads it, for the hosts that
// write values as text: the session's value tokens, the checker's messages
// and the tests' recording hosts. Each spells the contents its own way; the
// kinds of the contract, the boolean's two words and the reading of an
// integer array are the same for all of them and live here.
#pragma once

#include <zephyra/messagevalue.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hostcontract {

// The contract's kinds by their VARTYPE; Other for any other word.
enum class ValueKind { Empty, Integer, Byte, Boolean, Text, IntegerArray, Other };
ValueKind KindOf(const KitValue& value);

// "true" for VARIANT_TRUE, "false" for VARIANT_FALSE, null for any other word.
const char* BooleanName(VARIANT_BOOL word);

// The bounds and elements of a one-dimensional array of 4-byte elements,
// read through the platform without changing it.
struct IntegerArray {
    int32_t lower = 0, upper = -1;
    std::vector<int32_t> elements;
};
// False, with nothing read, for a null array or any other shape.
bool ReadIntegerArray(const SAFEARRAY* array, IntegerArray& read);

// "1,2,3": the elements in decimal, comma-separated.
std::string JoinedElements(const IntegerArray& array);

}  // namespace hostcontract
