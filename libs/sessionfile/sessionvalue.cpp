#include "sessionvalue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <zephyra/messagevalue.h>

#include "hostcontract/valuecontents.h"
#include "sessiontext.h"

namespace session {

namespace {

std::string RawToken(const KitValue& value) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value);
    std::string token = "raw:";
    char hex[3];
    for (size_t i = 0; i < sizeof value; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        token += hex;
    }
    return token;
}

// One dimension of VT_I4 is what the contract's arrays are; anything else is
// written as its bytes.
std::string ArrayToken(const KitValue& value) {
    hostcontract::IntegerArray array;
    if (!hostcontract::ReadIntegerArray(value.parray, array)) return RawToken(value);
    return "array:" + std::to_string(array.lower) + ".." + std::to_string(array.upper) + ":[" +
           hostcontract::JoinedElements(array) + "]";
}

std::string TextToken(const KitValue& value) {
    const char* chars = static_cast<const char*>(value.byref);
    if (chars == nullptr) return "text:\"\"";
    int32_t length = 0;
    std::memcpy(&length, chars - 4, sizeof length);
    return "text:" + Quoted(chars, length > 0 ? static_cast<size_t>(length) : 0);
}

std::string BooleanToken(VARIANT_BOOL word) {
    if (const char* name = hostcontract::BooleanName(word)) return std::string("bool:") + name;
    char hex[16];
    std::snprintf(hex, sizeof hex, "bool:0x%04X", static_cast<uint16_t>(word));
    return hex;
}

// No 32-bit number is written in more than a few dozen characters, leading
// zeros and all; a longer one is refused before the digits are converted.
constexpr size_t kLongestInteger = 64;

bool ReadInteger(const char* text, int32_t& number) {
    if (*text == '\0' || std::strlen(text) > kLongestInteger) return false;
    char* end = nullptr;
    long long read = std::strtoll(text, &end, 0);
    if (*end != '\0' || read < INT32_MIN || read > 0xFFFFFFFFLL) return false;
    number = static_cast<int32_t>(read);
    return true;
}

bool ParseArray(const std::string& body, ParsedValue& value) {
    size_t dots = body.find("..");
    size_t colon = body.find(":[");
    if (dots == std::string::npos || colon == std::string::npos || body.back() != ']') return false;
    int32_t upper = 0;
    if (!ReadInteger(body.substr(0, dots).c_str(), value.lower) ||
        !ReadInteger(body.substr(dots + 2, colon - dots - 2).c_str(), upper))
        return false;
    std::string list = body.substr(colon + 2, body.size() - colon - 3);
    for (size_t at = 0; !list.empty() && at <= list.size();) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        int32_t element = 0;
        if (!ReadInteger(list.substr(at, comma - at).c_str(), element)) return false;
        value.elements.push_back(element);
        at = comma + 1;
    }
    return static_cast<long long>(value.elements.size()) == static_cast<long long>(upper) - value.lower + 1;
}

bool ParseRaw(const std::string& hex, ParsedValue& value) {
    if (hex.size() != 32) return false;
    for (size_t i = 0; i < 16; ++i) {
        char pair[3] = {hex[2 * i], hex[2 * i + 1], 0};
        char* end = nullptr;
        value.raw[i] = static_cast<unsigned char>(std::strtoul(pair, &end, 16));
        if (*end != '\0') return false;
    }
    return true;
}

}  // namespace

std::string ValueToken(const KitValue& value) {
    switch (hostcontract::KindOf(value)) {
    case hostcontract::ValueKind::Empty: return "empty";
    case hostcontract::ValueKind::Integer: return "int:" + std::to_string(value.lVal);
    case hostcontract::ValueKind::Byte: return "byte:" + std::to_string(value.bVal);
    case hostcontract::ValueKind::Boolean: return BooleanToken(value.boolVal);
    case hostcontract::ValueKind::Text: return TextToken(value);
    case hostcontract::ValueKind::IntegerArray: return ArrayToken(value);
    case hostcontract::ValueKind::Other: break;
    }
    return RawToken(value);
}

bool ParseValueToken(const std::string& token, ParsedValue& value, std::string& error) {
    value = ParsedValue();
    size_t colon = token.find(':');
    std::string kind = token.substr(0, colon);
    std::string body = colon == std::string::npos ? std::string() : token.substr(colon + 1);
    bool read = false;
    if (token == "empty") {
        value.kind = ParsedValue::Empty;
        read = true;
    } else if (kind == "int") {
        value.kind = ParsedValue::Integer;
        read = ReadInteger(body.c_str(), value.number);
    } else if (kind == "byte") {
        value.kind = ParsedValue::Byte;
        read = ReadInteger(body.c_str(), value.number) && value.number >= 0 && value.number <= 255;
    } else if (kind == "bool") {
        value.kind = ParsedValue::Boolean;
        value.number = body == "true" ? 0xFFFF : 0;
        read = body == "true" || body == "false" ||
               (ReadInteger(body.c_str(), value.number) && value.number >= 0 && value.number <= 0xFFFF);
    } else if (kind == "text") {
        value.kind = ParsedValue::Text;
        read = Unquote(body, 0, value.text);
    } else if (kind == "array") {
        value.kind = ParsedValue::Array;
        read = ParseArray(body, value);
    } else if (kind == "raw") {
        value.kind = ParsedValue::Raw;
        read = ParseRaw(body, value);
    }
    if (!read) error = "\"" + Clipped(token) + "\" is no message value";
    return read;
}

}  // namespace session
