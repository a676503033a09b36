// A message value as a session writes it, by value and with its kind:
//   int:-5   byte:200   bool:true (bool:false, bool:0x1234 for another word)
//   text:"Kanal 1" (text:"" for the empty text)   array:0..2:[1,2,3]
//   empty   raw:<32 hex digits, the 16 bytes of a kind the contract lacks>
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <zephyra/plugininterface.h>

namespace session {

// Reads the value without changing it (a text's characters from its counted
// block, an array's elements through the platform).
std::string ValueToken(const KitValue& value);

struct ParsedValue {
    enum Kind { Integer, Byte, Boolean, Text, Array, Empty, Raw } kind = Empty;
    int32_t number = 0;      // Integer, Byte, Boolean (the word)
    std::string text;        // Text
    int32_t lower = 0;       // Array bounds and elements
    std::vector<int32_t> elements;
    unsigned char raw[16] = {};
};

// False, with `error` set, for a token that is no value.
bool ParseValueToken(const std::string& token, ParsedValue& value, std::string& error);

}  // namespace session
