#include "callbacklog.h"

#include <zephyra/boundary.hpp>
#include <zephyra/values.hpp>

#include <map>

namespace demoplugintests {

namespace {

std::string ArrayContents(SAFEARRAY* array) {
    LONG lower = 0, upper = -1;
    if (array == nullptr || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return "<no one-dimensional array>";
    std::string contents = lower == 0 ? "[" : "[from " + std::to_string(lower) + ": ";
    for (LONG i = lower; i <= upper; ++i) {
        LONG element = 0;
        SafeArrayGetElement(array, &i, &element);
        contents += (i == lower ? "" : ",") + std::to_string(element);
    }
    return contents + "]";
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
    switch (value.vt) {
        case VT_I4: return {value.vt, std::to_string(value.lVal)};
        case VT_UI1: return {value.vt, std::to_string(value.bVal)};
        case VT_BOOL:
            if (value.boolVal == VARIANT_TRUE) return {value.vt, "true"};
            if (value.boolVal == VARIANT_FALSE) return {value.vt, "false"};
            return {value.vt, std::to_string(static_cast<unsigned short>(value.boolVal))};
        case VT_ANSITEXT: {
            const char* chars = static_cast<const char*>(value.byref);
            if (chars == nullptr) return {value.vt, ""};
            return {value.vt, *chars == '\0' ? "<empty block>" : chars};
        }
        case VT_ARRAY | VT_I4: return {value.vt, ArrayContents(value.parray)};
        default: return {value.vt, "<not a kind the panel sends>"};
    }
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
