#include "hostmessages.h"

#include <cstdio>

#include "plugincheck/catalogue/checkresult.h"
#include "hostcontract/messagecatalogue.h"
#include "hostcontract/valuecontents.h"

namespace plugincheck {

namespace {

constexpr VARTYPE kInteger = VT_I4, kByte = VT_UI1, kBoolean = VT_BOOL, kText = VT_ANSITEXT,
                  kArray = VT_ARRAY | VT_I4;

std::string KindName(VARTYPE kind) {
    switch (kind) {
    case kInteger: return "integer";
    case kByte: return "one-byte";
    case kBoolean: return "boolean";
    case kText: return "text";
    case kArray: return "array";
    default: {
        char text[16];
        std::snprintf(text, sizeof text, "kind 0x%04X", kind);
        return text;
    }
    }
}

bool ReservedClear(const KitValue& value) {
    return value.wReserved1 == 0 && value.wReserved2 == 0 && value.wReserved3 == 0;
}

}  // namespace

std::string MessageName(unsigned msg) {
    const hostcontract::MessageRow* row = hostcontract::FindMessage(msg);
    return row ? row->name : std::to_string(msg & 0xFF);
}

std::string DescribeValue(const KitValue& value) {
    switch (hostcontract::KindOf(value)) {
    case hostcontract::ValueKind::Integer: return "integer " + std::to_string(value.lVal);
    case hostcontract::ValueKind::Byte: return "one-byte " + std::to_string(value.bVal);
    case hostcontract::ValueKind::Boolean: return std::string("boolean ") + (value.boolVal ? "true" : "false");
    case hostcontract::ValueKind::Text:
        return value.byref ? "text \"" + std::string(static_cast<const char*>(value.byref)) + "\"" : "empty text";
    default: return KindName(value.vt);
    }
}

std::string JudgeMessageToHost(KitMsgSlot msg, const KitValue& data1, const KitValue& data2) {
    const hostcontract::MessageRow* row = hostcontract::FindMessage(msg);
    if (row == nullptr) return "message " + std::to_string(msg & 0xFF) + " has no row in the catalogue";
    std::string name = row->name;
    if (!row->ToHost()) return "message " + std::to_string(msg & 0xFF) + " (" + name + ") only goes to a plugin";
    std::string problems;
    const VARTYPE kind1 = hostcontract::KindOf(row->data1), kind2 = hostcontract::KindOf(row->data2);
    if (data1.vt != kind1)
        AppendItem(problems, name + " Data1 is " + KindName(data1.vt) + ", the catalogue says " + KindName(kind1));
    if (data2.vt != kind2)
        AppendItem(problems, name + " Data2 is " + KindName(data2.vt) + ", the catalogue says " + KindName(kind2));
    if (row->Ranged() && data1.vt == kInteger && (data1.lVal < row->low || data1.lVal > row->high))
        AppendItem(problems, name + " Data1 is " + std::to_string(data1.lVal) + ", outside the catalogue's range " +
                                 std::to_string(row->low) + ".." + std::to_string(row->high) +
                                 ": a host reads it as a level of that range; scale or clamp it (a track bar's range "
                                 "the catalogue's)");
    if (!ReservedClear(data1) || !ReservedClear(data2))
        AppendItem(problems, name + " carries garbage in the reserved words of a value: build values from 16 zero bytes");
    return problems;
}

}  // namespace plugincheck
