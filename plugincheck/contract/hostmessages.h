// The catalogue's messages as the checker, standing in for a host, reads
// them: every number a plugin may send through CallbackSendMessage with the
// value kinds of its Data1 and Data2, and the names of every number for
// decoding a call either way.
#pragma once

#include <string>

#include <zephyra/values.hpp>

namespace plugincheck {

struct ToHostRow {
    KitMsg msg;
    const char* name;
    VARTYPE data1;
    VARTYPE data2;
};

// Null for a number the catalogue does not send to a host.
const ToHostRow* FindToHost(unsigned msg);
// The catalogue's name of any number ("MSG_NEW"), or the number itself.
std::string MessageName(unsigned msg);
// "integer 128", "text \"Neue Show\"", "one-byte 0", "kind 0x0008".
std::string DescribeValue(const KitValue& value);
// Empty when a message from the plugin keeps to the catalogue; else what is wrong.
std::string JudgeMessageToHost(KitMsgSlot msg, const KitValue& data1, const KitValue& data2);

}  // namespace plugincheck
