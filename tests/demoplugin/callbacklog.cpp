#include "callbacklog.h"

#include <zephyra/boundary.hpp>
#include <zephyra/values.hpp>

#include <map>

#include "hostcontract/valuecontents.h"

namespace demoplugintests {

namespace {

std::string ArrayContents(const SAFEARRAY* array) {
    hostcontract::IntegerArray read;
    if (!hostcontract::ReadIntegerArray(array, read)) return "<no one-dimensional array>";
    const std::string start = read.lower == 0 ? "[" : "[from " + std::to_string(read.lower) + ": ";
    return start + hostcontract::JoinedElements(read) + "]";
}

const char* KindName(VARTYPE kind) {
    switch (kind) {
        case VT_I4: return "integer";
        case VT_UI1: return "byte";
        case VT_BOOL: return "boolean";
        case VT_ANSITEXT: return "text";
        case VT_ARRAY | VT_I4: return "array";
        default: return "other";
    }
}

std::map<int, std::vector<SentMessage>>& Logs() {
    static std::map<int, std::vector<SentMessage>> logs;
    return logs;
}

void PrintValue(const SeenValue& value, std::ostream* out) {
    *out << KindName(value.kind) << "(0x" << std::hex << value.kind << std::dec << ") \"" << value.contents << "\"";
}

}  // namespace

SeenValue SeeValue(const KitValue& value) {
    switch (hostcontract::KindOf(value)) {
        case hostcontract::ValueKind::Integer: return {value.vt, std::to_string(value.lVal)};
        case hostcontract::ValueKind::Byte: return {value.vt, std::to_string(value.bVal)};
        case hostcontract::ValueKind::Boolean:
            if (const char* name = hostcontract::BooleanName(value.boolVal)) return {value.vt, name};
            return {value.vt, std::to_string(static_cast<unsigned short>(value.boolVal))};
        case hostcontract::ValueKind::Text: {
            const char* chars = static_cast<const char*>(value.byref);
            if (chars == nullptr) return {value.vt, ""};
            return {value.vt, *chars == '\0' ? "<empty block>" : chars};
        }
        case hostcontract::ValueKind::IntegerArray: return {value.vt, ArrayContents(value.parray)};
        case hostcontract::ValueKind::Empty:
        case hostcontract::ValueKind::Other: break;
    }
    return {value.vt, "<not a kind the panel sends>"};
}

void PrintTo(const SentMessage& sent, std::ostream* out) {
    *out << "MSG " << sent.msg << ", ";
    PrintValue(sent.data1, out);
    *out << ", ";
    PrintValue(sent.data2, out);
}

std::vector<SentMessage>& Recorded(int host) { return Logs()[host]; }

void ForgetRecorded() { Logs().clear(); }

const char kFailingHostText[] = "Host kann die Nachricht nicht annehmen";

// Raised from the constant: no C++ object may live in a frame the platform
// exception unwinds.
void KIT_CALL FailingHost(KitMsgSlot, KitValue, KitValue) {
    zephyra::RaiseKitException(kFailingHostText, sizeof kFailingHostText - 1);
}

void KIT_CALL ForeignFailingHost(KitMsgSlot, KitValue, KitValue) { RaiseException(kForeignHostCode, 0, 0, nullptr); }

SentMessage IntegerSent(unsigned msg, int value) {
    return {msg, {VT_I4, std::to_string(value)}, {VT_UI1, "0"}};
}
SentMessage BooleanSent(unsigned msg, bool value) {
    return {msg, {VT_BOOL, value ? "true" : "false"}, {VT_UI1, "0"}};
}
SentMessage TextSent(unsigned msg, const std::string& text) { return {msg, {VT_ANSITEXT, text}, {VT_UI1, "0"}}; }
SentMessage ArraySent(unsigned msg, int a, int b, int c) {
    return {msg,
            {VT_ARRAY | VT_I4, "[" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "]"},
            {VT_UI1, "0"}};
}

}  // namespace demoplugintests
