#include "hostmessages.h"

#include <cstdio>

#include "checkresult.h"
#include <zephyra/messagesystem.h>

namespace plugincheck {

namespace {

// The expected kinds are single VARTYPE values compared as a whole, so an array of anything but
// VT_I4 is not kArray.
constexpr VARTYPE kInteger = VT_I4, kByte = VT_UI1, kBoolean = VT_BOOL, kText = VT_ANSITEXT,
                  kArray = VT_ARRAY | VT_I4;

constexpr ToHostRow kToHost[] = {
    {MSG_AUDIO_VOLUME, "MSG_AUDIO_VOLUME", kInteger, kByte},
    {MSG_AUDIO_MUTE, "MSG_AUDIO_MUTE", kBoolean, kByte},
    {MSG_GRAND_MASTER, "MSG_GRAND_MASTER", kInteger, kByte},
    {MSG_FLASH_MASTER, "MSG_FLASH_MASTER", kInteger, kByte},
    {MSG_DEBUGLOG_ENTRY, "MSG_DEBUGLOG_ENTRY", kText, kByte},
    {MSG_BEATBOX_TEMPO, "MSG_BEATBOX_TEMPO", kInteger, kByte},
    {MSG_BEAT_IMPULSE, "MSG_BEAT_IMPULSE", kBoolean, kByte},
    {MSG_MIDI_IN, "MSG_MIDI_IN", kArray, kByte},
    {MSG_SCENE_START, "MSG_SCENE_START", kText, kByte},
    {MSG_SCENE_STOP, "MSG_SCENE_STOP", kText, kByte},
    {MSG_SPEED_MASTER, "MSG_SPEED_MASTER", kInteger, kByte},
    {MSG_MIDI_OUT, "MSG_MIDI_OUT", kArray, kByte},
    {MSG_OPEN_LIBRARY, "MSG_OPEN_LIBRARY", kText, kByte},
    {MSG_PLUGINSCENE_NEW, "MSG_PLUGINSCENE_NEW", kText, kText},
    {MSG_PLUGINSCENE_RENAME, "MSG_PLUGINSCENE_RENAME", kText, kText},
    {MSG_PLUGINSCENE_DELETE, "MSG_PLUGINSCENE_DELETE", kText, kByte},
};

struct NameRow {
    KitMsg msg;
    const char* name;
};

// The numbers that only travel to a plugin.
constexpr NameRow kToPluginOnly[] = {
    {MSG_NEW, "MSG_NEW"},
    {MSG_OPEN, "MSG_OPEN"},
    {MSG_SAVE, "MSG_SAVE"},
    {MSG_AUDIO_TIMECODE, "MSG_AUDIO_TIMECODE"},
    {MSG_PLUGINSCENE_STARTED, "MSG_PLUGINSCENE_STARTED"},
    {MSG_PLUGINSCENE_STOPPED, "MSG_PLUGINSCENE_STOPPED"},
    {MSG_PLUGINSCENE_EDIT, "MSG_PLUGINSCENE_EDIT"},
};

std::string KindName(VARTYPE kind) {
    switch (kind) {
    case kInteger: return "integer";
    case kByte: return "one-byte";
    case kBoolean: return "boolean";
    case kText: return "text";
    case kArray: return "array";
    default: {
        // A VARTYPE has 16 bits, so the text needs at most 12 of these 16 bytes, with its final
        // zero.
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

const ToHostRow* FindToHost(unsigned msg) {
    for (const ToHostRow& row : kToHost)
        if (row.msg == (msg & 0xFF)) return &row;
    return nullptr;
}

std::string MessageName(unsigned msg) {
    msg &= 0xFF;
    if (const ToHostRow* row = FindToHost(msg)) return row->name;
    for (const NameRow& row : kToPluginOnly)
        if (row.msg == msg) return row.name;
    return std::to_string(msg);
}

std::string DescribeValue(const KitValue& value) {
    switch (value.vt) {
    case kInteger: return "integer " + std::to_string(value.lVal);
    case kByte: return "one-byte " + std::to_string(value.bVal);
    case kBoolean: return std::string("boolean ") + (value.boolVal ? "true" : "false");
    // A null pointer in a text value stands for the empty text and must not reach the std::string
    // constructor.
    case kText: return value.byref ? "text \"" + std::string(static_cast<const char*>(value.byref)) + "\"" : "empty text";
    default: return KindName(value.vt);
    }
}

std::string JudgeMessageToHost(KitMsgSlot msg, const KitValue& data1, const KitValue& data2) {
    const ToHostRow* row = FindToHost(msg);
    std::string name = MessageName(msg);
    if (row == nullptr)
        return "message " + std::to_string(msg & 0xFF) + (name == std::to_string(msg & 0xFF) ? " has no row in the catalogue"
                                                                                      : " (" + name + ") only goes to a plugin");
    std::string problems;
    if (data1.vt != row->data1)
        AppendItem(problems, name + " Data1 is " + KindName(data1.vt) + ", the catalogue says " + KindName(row->data1));
    if (data2.vt != row->data2)
        AppendItem(problems, name + " Data2 is " + KindName(data2.vt) + ", the catalogue says " + KindName(row->data2));
    if (!ReservedClear(data1) || !ReservedClear(data2))
        AppendItem(problems, name + " carries garbage in the reserved words of a value: build values from 16 zero bytes");
    return problems;
}

}  // namespace plugincheck
