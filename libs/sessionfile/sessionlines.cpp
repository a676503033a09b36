#include "sessionlines.h"

#include <cstdio>

#include <cstring>

#include "sessiontext.h"
#include "sessionvalue.h"
#include "staterules/staterules.h"

namespace session {

namespace {

struct CallbackInfo {
    const char* name;
    int words;
};

const CallbackInfo kCallbacks[] = {
    {"CallbackSetDLLValues", KIT_ARG_BYTES_SET_DLL_VALUES / 4},
    {"CallbackGetDLLValueEvent", KIT_ARG_BYTES_GET_DLL_VALUE_EVENT / 4},
    {"CallbackGetDLLNames", KIT_ARG_BYTES_GET_DLL_NAMES / 4},
    {"CallbackSetDLLValue", KIT_ARG_BYTES_SET_DLL_VALUE / 4},
    {"CallbackSendMessage", KIT_ARG_BYTES_SEND_MESSAGE / 4},
};

std::string Integers(const uint32_t* words, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " " + std::to_string(static_cast<int32_t>(words[i]));
    return text;
}

// The slot whole (a host may leave upper bytes), then both values by value.
std::string Message(const uint32_t* words) {
    KitValue data1, data2;
    std::memcpy(&data1, words + 1, sizeof data1);
    std::memcpy(&data2, words + 5, sizeof data2);
    return " " + std::to_string(words[0]) + " " + ValueToken(data1) + " " + ValueToken(data2);
}

// The counted name is read as a receiver reads it: from byte 1 up to the
// first NUL, at most 255 bytes; a count byte of 0 is the empty name, with
// nothing after it to touch.
std::string CountedName(uint32_t address) {
    if (address == 0) return " null";
    const char* block = reinterpret_cast<const char*>(address);
    if (block[0] == 0) return " \"\"";
    return " " + Quoted(block + 1, strnlen(block + 1, KIT_NAME_BLOCK_SIZE - 1));
}

std::string PlainText(uint32_t address) {
    return address == 0 ? std::string(" null") : " " + Quoted(reinterpret_cast<const char*>(address));
}

std::string Removed(const Returned& returned, int words) {
    return returned.removed == static_cast<uint32_t>(words) * 4 ? std::string()
                                                                 : " removed=" + std::to_string(returned.removed);
}

}  // namespace

std::string EntryCallLine(int entry, const uint32_t* words) {
    std::string line = std::string("call ") + Entry(entry).name;
    switch (entry) {
    case kDLLCreate:
    case kDLLActivate:
        for (int i = 0; i < 5; ++i) line += words[i] ? " set" : " null";
        return line;
    case kDLLSendData: return line + Integers(words, 4) + CountedName(words[4]);
    case kDLLSendMessage: return line + Message(words);
    default: return line;
    }
}

std::string EntryBackLine(int entry, const Returned& returned) {
    const EntryInfo& info = Entry(entry);
    std::string line = std::string("back ") + info.name;
    if (info.result == Result::TEXT) line += PlainText(returned.eax);
    if (info.result == Result::BOOLEAN) line += " " + std::to_string(returned.eax & 0xFF);
    return line + Removed(returned, info.words);
}

const char* CallbackName(int callback) noexcept { return kCallbacks[callback].name; }
int CallbackWords(int callback) noexcept { return kCallbacks[callback].words; }

std::string CallbackLine(int callback, const uint32_t* words) {
    std::string line = std::string("callback ") + kCallbacks[callback].name;
    switch (callback) {
    case 2: return line + Integers(words, 1) + PlainText(words[1]);
    case 4: return line + Message(words);
    default: return line + Integers(words, kCallbacks[callback].words);
    }
}

std::string AnswerLine(int callback, const Returned& returned) {
    std::string line = std::string("answer ") + kCallbacks[callback].name;
    if (callback == 3) line += " " + std::to_string(static_cast<int32_t>(returned.eax));
    return line + Removed(returned, kCallbacks[callback].words);
}

std::vector<std::string> BrokeLines(const char* name, const probes::ProcessorState& before,
                                    const probes::ProcessorState& after) {
    std::vector<std::string> lines;
    if (!staterules::MayBreakARule(before, after)) return lines;
    for (const staterules::StateRuleInfo& info : staterules::StateRules())
        if (info.broken(before, after)) lines.push_back(std::string("broke ") + name + " " + info.token);
    return lines;
}

std::string RaisedLine(const char* name, unsigned long code, const char* text, size_t length) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX", code);
    std::string line = std::string("raised ") + name + " " + hex;
    return text ? line + " " + Quoted(text, length) : line;
}

}  // namespace session
