// The catalogue's messages as the checker, standing in for a host, reads
// them (hostcontract/messagecatalogue.h): whether a message a plugin sends
// through CallbackSendMessage keeps to its row, and the names of every
// number for decoding a call either way.
#pragma once

#include <string>

#include <zephyra/values.hpp>

namespace plugincheck {

// The catalogue's name of any number ("MSG_NEW"), or the number itself.
std::string MessageName(unsigned msg);
// "integer 128", "text \"Neue Show\"", "one-byte 0", "kind 0x0008".
std::string DescribeValue(const KitValue& value);
// Empty when a message from the plugin keeps to the catalogue; else what is wrong.
std::string JudgeMessageToHost(KitMsgSlot msg, const KitValue& data1, const KitValue& data2);

}  // namespace plugincheck
