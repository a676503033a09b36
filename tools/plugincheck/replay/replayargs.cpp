#include "replayargs.h"

#include <cstdlib>
#include <cstring>

#include <zephyra/values.hpp>

#include "sessionfile/entrytable.h"
#include "hostcontract/nameblock.h"
#include "sessionfile/sessiontext.h"
#include "sessionfile/sessionvalue.h"

namespace plugincheck {

namespace {

bool ReadInteger(const std::string& token, uint32_t& word) {
    char* end = nullptr;
    long long read = std::strtoll(token.c_str(), &end, 10);
    if (token.empty() || *end != '\0' || read < INT32_MIN || read > 0xFFFFFFFFLL) return false;
    word = static_cast<uint32_t>(read);
    return true;
}

bool Integers(const std::vector<std::string>& tokens, size_t count, std::vector<uint32_t>& words) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t word = 0;
        if (i >= tokens.size() || !ReadInteger(tokens[i], word)) return false;
        words.push_back(word);
    }
    return true;
}

void PushValue(std::vector<uint32_t>& words, const KitValue& value) {
    uint32_t four[4];
    std::memcpy(four, &value, sizeof four);
    words.insert(words.end(), four, four + 4);
}

}  // namespace

bool BuildValue(const std::string& token, KitValue& value, std::string& error) {
    session::ParsedValue parsed;
    if (!session::ParseValueToken(token, parsed, error)) return false;
    std::memset(&value, 0, sizeof value);
    switch (parsed.kind) {
    case session::ParsedValue::Integer: zephyra::MakeIntegerValue(value, parsed.number); break;
    case session::ParsedValue::Byte: zephyra::MakeByteValue(value, static_cast<uint8_t>(parsed.number)); break;
    case session::ParsedValue::Boolean:
        value.vt = VT_BOOL;
        value.boolVal = static_cast<VARIANT_BOOL>(parsed.number);  // the word as recorded, 0xFFFF or another
        break;
    case session::ParsedValue::Text: zephyra::MakeTextValue(value, zephyra::AnsiText(parsed.text)); break;
    case session::ParsedValue::Array:
        zephyra::MakeArrayValue(value, parsed.lower, parsed.lower + static_cast<LONG>(parsed.elements.size()) - 1);
        for (size_t i = 0; i < parsed.elements.size(); ++i)
            zephyra::SetArrayElement(value, parsed.lower + static_cast<LONG>(i), parsed.elements[i]);
        break;
    case session::ParsedValue::Raw: std::memcpy(&value, parsed.raw, sizeof value); break;
    case session::ParsedValue::Empty: break;
    }
    return true;
}

ReplayArguments::~ReplayArguments() {
    for (int i = 0; i < 2; ++i)
        if (built_[i] && (values_[i].vt == VT_ANSITEXT || values_[i].vt == (VT_ARRAY | VT_I4))) zephyra::ReleaseValue(values_[i]);
}

std::string ReplayArguments::TextCountBreach() const {
    for (int i = 0; i < 2; ++i) {
        if (!built_[i] || values_[i].vt != VT_ANSITEXT || values_[i].byref == nullptr) continue;
        int32_t count = 0;
        std::memcpy(&count, static_cast<const char*>(values_[i].byref) - 8, sizeof count);
        if (count != 1)
            return "the text block of Data" + std::to_string(i + 1) + " has the count " + std::to_string(count) +
                   " after the call instead of 1: the plugin kept a reference it took";
    }
    return {};
}

bool ReplayArguments::Build(int entry, const std::vector<std::string>& tokens, const HostCallbacks& callbacks,
                            std::string& error) {
    words_.clear();
    const char* name = session::Entry(entry).name;
    bool fits = false;
    switch (entry) {
    case session::kDLLCreate:
    case session::kDLLActivate: {
        const void* own[5] = {reinterpret_cast<const void*>(callbacks.CallbackSetDLLValues),
                              reinterpret_cast<const void*>(callbacks.CallbackGetDLLValueEvent),
                              reinterpret_cast<const void*>(callbacks.CallbackGetDLLNames),
                              reinterpret_cast<const void*>(callbacks.CallbackSetDLLValue),
                              reinterpret_cast<const void*>(callbacks.CallbackSendMessage)};
        fits = tokens.size() == 5;
        for (size_t i = 0; fits && i < 5; ++i) {
            fits = tokens[i] == "set" || tokens[i] == "null";
            words_.push_back(tokens[i] == "set" ? reinterpret_cast<uint32_t>(own[i]) : 0);
        }
        break;
    }
    case session::kDLLSendData: {
        std::string text;
        fits = tokens.size() == 5 && Integers(tokens, 4, words_) && (tokens[4] == "null" || session::Unquote(tokens[4], 0, text));
        if (fits && tokens[4] != "null") {
            name_.reset(new KitNameBlock(hostcontract::MakeNameBlock(text)));
            words_.push_back(reinterpret_cast<uint32_t>(name_.get()));
        } else {
            words_.push_back(0);
        }
        break;
    }
    case session::kDLLSendMessage:
        fits = tokens.size() == 3 && Integers(tokens, 1, words_);
        for (int i = 0; fits && i < 2; ++i) {
            fits = BuildValue(tokens[1 + i], values_[i], error);
            built_[i] = fits;
            if (fits) PushValue(words_, values_[i]);
        }
        break;
    default: fits = tokens.empty(); break;
    }
    if (!fits && error.empty()) error = std::string("the arguments do not fit ") + name;
    return fits;
}

}  // namespace plugincheck
